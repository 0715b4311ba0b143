#pragma once

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

#include <cassert>
#include <memory>
#include <typeindex>

namespace bench_support {

/// Adds a component of the registered type T to `object`, as the data loader attaches one, with
/// the type looked up once per program rather than once per component.
template <class T> T& addRegistered(engine::SceneObject& object) {
    static const engine::ComponentType* const type =
        engine::TypeRegistry::instance().find(std::type_index(typeid(T)));
    assert(type && "register the game's types before building scenes in code");
    return static_cast<T&>(
        *object.addComponent(std::make_unique<T>(), type, engine::Component::ticksOf<T>()));
}

} // namespace bench_support
