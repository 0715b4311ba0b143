#pragma once

#include "engine/Component.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>

namespace engine {

class World;

// A perspective view from its object's pose, looking along the object's +z axis. Screen points
// are pixels of the game area from its bottom left, as the world's input counts them; the window
// maps its own points into the game area before they reach the engine. The view is framed for a
// 9:16 portrait screen: a taller one (a phone) keeps its width of view and sees more above and
// below, so nothing framed at the sides is cut.
class Camera : public Component {
public:
    static constexpr float framedAspect = 9.0f / 16.0f;

    float fieldOfView = 60.0f; // vertical, degrees, on a screen of the framed aspect or wider
    float nearPlane = 0.1f;
    float farPlane = 500.0f;
    glm::vec4 background{0.45f, 0.7f, 0.95f, 1.0f};

    /// The first active camera of the world, depth first from the roots, or nullptr.
    static Camera* main(const World& world);

    /// The vertical field of view, in degrees, on a game area `screenSize` pixels large.
    float verticalFieldOfView(glm::vec2 screenSize) const;
    /// World to clip space for a game area `screenSize` pixels large.
    glm::mat4 viewProjection(glm::vec2 screenSize) const;
    /// The ray from the near plane through `screenPoint` of a game area `screenSize` large.
    Ray screenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    /// The ray through `screenPoint` of the world's screen.
    Ray screenPointToRay(glm::vec2 screenPoint) const;
    /// Where `point` appears on a game area `screenSize` large: x and y in pixels, z its distance
    /// in front of the camera along the view axis (negative behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& point, glm::vec2 screenSize) const;
    /// Where `point` appears on the world's screen.
    glm::vec3 worldToScreenPoint(const glm::vec3& point) const;
    /// The world point that appears at pixel (x, y) of a game area `screenSize` large, `z` in front
    /// of the camera along the view axis: the inverse of worldToScreenPoint.
    glm::vec3 screenToWorldPoint(const glm::vec3& screenPoint, glm::vec2 screenSize) const;

private:
    glm::mat4 view() const;
};

} // namespace engine
