#pragma once

#include "engine/Host.h"

#include <string_view>

namespace engine {
class SceneObject;
}

namespace testing_support {

/// The object at `path` ("Canvas/Gameplay/Mode Button") of the loaded scene; fails the test when
/// there is none.
engine::SceneObject& sceneObject(engine::Host& world, std::string_view path);
/// The screen centre of the UI element `object`.
glm::vec2 screenCentre(engine::World& world, const engine::SceneObject& object);

} // namespace testing_support
