#pragma once

#include "engine/Component.h"
#include "engine/SceneObject.h"

#include <glm/glm.hpp>
#include <string>

namespace bench_support {

// A level prop as game components look: a handful of editor-set fields and an object reference.
class BenchProp : public engine::Component {
public:
    int hits = 0;
    float mass = 1.0f;
    bool breakable = false;
    std::string label;
    glm::vec3 offset{0.0f};
    engine::Ref<engine::SceneObject> target;

    /// Registers BenchProp as "BenchProp", and the engine's types; safe to call more than once.
    static void registerTypes();
};

} // namespace bench_support
