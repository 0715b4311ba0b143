#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

class OverlayMesh;
class TextRenderer;

// A report over the whole game area instead of a black or empty screen: a veil, a title, one
// paragraph per line from the top, as many as fit, and a closing line at the foot when there is one.
class ReportScreen {
public:
    struct Look {
        glm::vec4 veil;
        std::string_view title;
        glm::vec4 titleColour;
        float titleSize;
        glm::vec4 lineColour;
        float fontSize;
        std::string_view footer; // empty: none
    };

    // Why the scene to play cannot be built and how to leave; the run then exits non-zero, as a
    // headless one does.
    static const Look failure;
    // What went wrong while the level loaded, over the game.
    static const Look notice;

    /// Adds the report with `lines`, oldest first, to `mesh` (canvas pixels).
    static void paint(OverlayMesh& mesh, const TextRenderer& text, const Look& look,
                      const std::vector<std::string>& lines);
};

} // namespace desktop
