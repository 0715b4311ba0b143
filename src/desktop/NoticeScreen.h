#pragma once

#include <string>
#include <vector>

namespace desktop {

class OverlayMesh;
class TextRenderer;

// What went wrong while the level loaded, over the game area instead of a black screen: one
// paragraph per line of the log, from the top, as many as fit.
class NoticeScreen {
public:
    static constexpr float fontSize = 34.0f;

    /// Adds the veil and the lines to `mesh` (canvas pixels) when there are any.
    static void paint(OverlayMesh& mesh, const TextRenderer& text, const std::vector<std::string>& lines);
};

} // namespace desktop
