#include "engine/render/DecalProjector.h"

#include "engine/SceneObject.h"

namespace engine {

// The box is measured in the object's frame without its scale, as the size fields give it.
bool DecalProjector::covers(const glm::vec3& point) const {
    const Pose& pose = object().pose;
    glm::vec3 local = glm::inverse(pose.rotation()) * (point - pose.position());
    return glm::all(glm::greaterThanEqual(local, boxMin())) && glm::all(glm::lessThanEqual(local, boxMax()));
}

} // namespace engine
