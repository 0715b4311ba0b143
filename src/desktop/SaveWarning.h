#pragma once

#include <string>

namespace desktop {

class OverlayMesh;
class TextRenderer;

// A band above the banner strip while the progress cannot be saved. The game goes on and
// keeps trying; the band tells the player why, so that space can be freed before quitting.
class SaveWarning {
public:
    static constexpr float fontSize = 28.0f;

    /// Adds the band, its title and `reason` to `mesh` (canvas pixels).
    static void paint(OverlayMesh& mesh, const TextRenderer& text, const std::string& reason);
};

} // namespace desktop
