/*
 * Adds a frame-time-scaled turn to the object's local rotation, so the speed does not depend on
 * the frame rate.
 */
#include "props/renderrotation.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void renderrotation::onFrameTick() {
    float degrees = world().time().deltaTime() * degreesPerSecond;
    engine::Pose& pose = object().pose;
    // Multiplying on the right keeps the axis the object's own; a 0.02 s frame adds 2 degrees.
    pose.setLocalRotation(pose.localRotation() *
                          glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void renderrotation::registerType() {
    engine::TypeRegistry::instance().add<renderrotation>("renderrotation");
}

} // namespace game
