#include "props/AutoRotater.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

// The turn by Euler angles in degrees about an object's own axes: z, then x, then y, as poses take them.
glm::quat eulerTurn(const glm::vec3& degrees) {
    glm::vec3 radians = glm::radians(degrees);
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

} // namespace

void AutoRotater::onFrameTick() {
    float timeScale = world().time().timeScale();
    for (const AutoRotaterData& spin : RotateObjcets) {
        if (!spin.ObjectToSpin)
            continue;
        glm::vec3 degrees = spin.ScaledTime ? spin.ObjectSpinSpeed * timeScale : spin.ObjectSpinSpeed;
        engine::Pose& pose = spin.ObjectToSpin->pose;
        pose.setLocalRotation(pose.localRotation() * eulerTurn(degrees));
    }
}

void AutoRotater::registerType() {
    engine::TypeRegistry::instance().add<AutoRotater>("AutoRotater").ENGINE_FIELD(RotateObjcets);
}

} // namespace game
