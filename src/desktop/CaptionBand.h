#pragma once

#include <string>

namespace desktop {

class OverlayMesh;
class TextRenderer;

// A dark band along the bottom of the game area with a caption in it, as pictures of a contact
// sheet are labelled. It covers the strip where the weapon sits, below the diorama.
class CaptionBand {
public:
    static constexpr float heightShare = 0.1f; // of the canvas
    static constexpr float fontSize = 84.0f;

    /// Adds the band and `caption` to `mesh` (canvas pixels).
    static void paint(OverlayMesh& mesh, const TextRenderer& text, const std::string& caption);
};

} // namespace desktop
