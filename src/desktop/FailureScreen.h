#pragma once

#include <string>
#include <vector>

namespace desktop {

class OverlayMesh;
class TextRenderer;

// What the window shows when the scene to play cannot be built: the faults that say why, and how
// to leave. The run then exits non-zero, as a headless one does.
class FailureScreen {
public:
    /// Adds the screen to `mesh` (canvas pixels), with `faults` oldest first.
    static void paint(OverlayMesh& mesh, const TextRenderer& text, const std::vector<std::string>& faults);
};

} // namespace desktop
