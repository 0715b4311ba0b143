#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace desktop {

class OverlayMesh;

// Draws the icons an Image may name, from shapes. "" and unknown names draw the plain rectangle;
// "circle", "ring" and "rounded" (a rounded rectangle) fill the whole rectangle; the others keep
// their proportions in the largest centred square: "arrow" (up), "arrowdown", "arrowleft",
// "arrowright", "star", "hand" (a pointing hand), "heart", "check", "cross", "lock", "play",
// "pause", "speaker", "gear", "gun", "vibration" (a shaking phone), "shield"; the weapons, pointing
// right: "pistol", "shotgun", "ak47", "m416", "cannon", "bow", "slingshot", "shuriken", "web",
// "knife", "rope".
class IconShapes {
public:
    /// Adds icon `name` filling the rectangle from `min` to `max`.
    static void add(OverlayMesh& mesh, std::string_view name, glm::vec2 min, glm::vec2 max, glm::vec4 color);
    /// Whether `name` is an icon of its own rather than the plain rectangle.
    static bool knows(std::string_view name);
};

} // namespace desktop
