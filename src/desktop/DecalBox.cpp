/*
 * Turns a projector's pose and box into a matrix from the world to a unit cube, so that a point
 * test is a comparison with 0 and 1. The constructor works everything out once; the box does not
 * follow later moves of the projector.
 */
#include "desktop/DecalBox.h"

#include "desktop/ShadowFit.h"
#include "engine/SceneObject.h"
#include "engine/render/DecalProjector.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace desktop {

DecalBox::DecalBox(const engine::DecalProjector& projector, const glm::mat4& drawnMove) {
    // As the projector counts its box: its object's position and rotation, whatever the scale.
    const engine::Pose& pose = projector.object().pose;
    const glm::mat4 objectToWorld =
        drawnMove * glm::translate(glm::mat4(1.0f), pose.position()) * glm::mat4_cast(pose.rotation());
    const glm::vec3 low = projector.boxMin(), high = projector.boxMax();
    // Box coordinates to the object's frame, then to the world.
    const glm::mat4 boxToWorld =
        glm::scale(glm::translate(objectToWorld, low), glm::max(high - low, glm::vec3(1e-6f)));
    // The floor of 1e-6 on each side keeps a flat box invertible.
    worldToBox_ = glm::inverse(boxToWorld);
    direction_ = glm::normalize(glm::vec3(objectToWorld[2]));
    // Centre 0.5 with extents 0.5 is the unit cube, 0 to 1 on each axis.
    bounds_ = ShadowFit::worldBounds({glm::vec3(0.5f), glm::vec3(0.5f)}, boxToWorld);
}

glm::vec3 DecalBox::boxCoordinates(glm::vec3 point) const {
    return glm::vec3(worldToBox_ * glm::vec4(point, 1.0f));
}

bool DecalBox::contains(glm::vec3 point) const {
    const glm::vec3 box = boxCoordinates(point);
    return glm::all(glm::greaterThanEqual(box, glm::vec3(0.0f))) &&
           glm::all(glm::lessThanEqual(box, glm::vec3(1.0f)));
}

// Compares axis-aligned bounds, so a rotated box may get a yes for a surface it misses.
bool DecalBox::mayTouch(const engine::Bounds& surface) const {
    return glm::all(
        glm::lessThanEqual(glm::abs(surface.center - bounds_.center), surface.extents + bounds_.extents));
}

} // namespace desktop
