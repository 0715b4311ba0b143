/*
 * Advances a stored distance by speed times delta time each frame tick, wraps or clamps it to the
 * path's length, and poses the object from it.
 */
#include "engine/path/SplineFollower.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/path/SplinePath.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SplineFollower::onFrameTick() {
    SplinePath* route = path.get();
    if (!route || followSpeed == 0.0f)
        return;
    float length = route->length();
    distance_ += followSpeed * world().time().deltaTime();
    // The second fmod brings backward travel into range: on a length of 10, -1 becomes 9 and 23
    // becomes 3. A zero length takes the clamp, since fmod by zero gives NaN.
    if ((loop || route->closed) && length > 0.0f)
        distance_ = std::fmod(std::fmod(distance_, length) + length, length);
    else
        distance_ = std::clamp(distance_, 0.0f, length);
    place();
}

void SplineFollower::restart() {
    distance_ = 0.0f;
    place();
}

void SplineFollower::place() {
    SplinePath* route = path.get();
    if (!route)
        return;
    Pose& pose = object().pose;
    pose.setPosition(route->pointAt(distance_));
    glm::vec3 travel = route->directionAt(distance_) * (followSpeed < 0.0f ? -1.0f : 1.0f);
    if (faceTravel && travel != glm::vec3(0.0f))
        pose.lookAt(pose.position() + travel);
}

} // namespace engine
