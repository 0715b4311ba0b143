#pragma once

namespace desktop {

class OverlayMesh;
class PausePolicy;
class TextRenderer;

// The veil over the game area while it is paused, saying how to go on.
class PauseScreen {
public:
    /// Adds the veil and its words to `mesh` (canvas pixels) when `policy` has the game paused.
    static void paint(OverlayMesh& mesh, const TextRenderer& text, const PausePolicy& policy);
};

} // namespace desktop
