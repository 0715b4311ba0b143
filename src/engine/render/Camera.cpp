/*
 * Works out a perspective camera's view and projection and carries points between screen pixels
 * and the world. Both directions take their angle from verticalFieldOfView, so for the same screen
 * size they undo each other. View space looks along +z, and the overloads without a size use the
 * input's screen.
 */
#include "engine/render/Camera.h"

#include "engine/Host.h"
#include "engine/Input.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::main(const World& world) {
    Camera* found = nullptr;
    Host::of(world).forEachRoot([&](SceneObject* root) {
        root->forEachInChildren<Camera>([&](Camera* camera) {
            // The callbacks cannot end the walk, so this test keeps later cameras from replacing
            // the first.
            if (!found && camera->activeAndEnabled())
                found = camera;
        });
    });
    return found;
}

// The camera's scale does not stretch the view.
glm::mat4 Camera::view() const {
    const Pose& pose = object().pose;
    return glm::inverse(glm::translate(glm::mat4(1.0f), pose.position()) * glm::mat4_cast(pose.rotation()));
}

float Camera::verticalFieldOfView(glm::vec2 screenSize) const {
    float aspect = screenSize.x / std::max(screenSize.y, 1.0f);
    if (aspect >= framedAspect)
        return fieldOfView;
    // Holds the half width seen at distance 1 to that of the framed aspect. With 60 degrees and an
    // aspect of 0.45 it is 0.577 * 0.5625 = 0.325, and 0.325 / 0.45 = 0.722 gives about 71.6
    // degrees.
    float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * framedAspect;
    return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

glm::mat4 Camera::viewProjection(glm::vec2 screenSize) const {
    float aspect = screenSize.x / std::max(screenSize.y, 1.0f);
    return glm::perspectiveLH_NO(glm::radians(verticalFieldOfView(screenSize)), aspect, nearPlane, farPlane) *
           view();
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    glm::vec2 ndc = screenPoint / glm::max(screenSize, glm::vec2(1.0f)) * 2.0f - 1.0f;
    glm::mat4 toWorld = glm::inverse(viewProjection(screenSize));
    // Depths -1 and 1 are the near and far planes in this projection; dividing by w undoes the
    // perspective.
    glm::vec4 nearPoint = toWorld * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
    return {origin, glm::normalize(glm::vec3(farPoint) / farPoint.w - origin)};
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint) const {
    return screenPointToRay(screenPoint, world().input().screenSize());
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& point, glm::vec2 screenSize) const {
    glm::vec4 clip = viewProjection(screenSize) * glm::vec4(point, 1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Clip depth is not a distance, so this comes from view space. Behind the camera w is negative
    // and x and y come out mirrored, which callers can tell by the negative depth.
    float depth = (view() * glm::vec4(point, 1.0f)).z;
    return {(ndc + 1.0f) * 0.5f * screenSize, depth};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& point) const {
    return worldToScreenPoint(point, world().input().screenSize());
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screenPoint, glm::vec2 screenSize) const {
    glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
    glm::vec2 ndc = glm::vec2(screenPoint) / size * 2.0f - 1.0f;
    // Half the height of the view at that depth.
    float halfHeight = std::tan(glm::radians(verticalFieldOfView(size)) * 0.5f) * screenPoint.z;
    glm::vec4 inView(ndc.x * halfHeight * size.x / size.y, ndc.y * halfHeight, screenPoint.z, 1.0f);
    return glm::vec3(glm::inverse(view()) * inView);
}

} // namespace engine
