/*
 * Fills the whole canvas with a backdrop and lays three centred blocks of text over it, the title
 * near the top, the faults in the middle and the way out near the bottom, with y growing upwards.
 */
#include "desktop/FailureScreen.h"

#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"
#include "engine/ui/UiRect.h"

namespace desktop {
namespace {

const glm::vec4 backdrop{0.12f, 0.02f, 0.02f, 1.0f};
const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 pale{1.0f, 0.85f, 0.8f, 1.0f};
constexpr float margin = 50.0f;

} // namespace

void FailureScreen::paint(OverlayMesh& mesh, const TextRenderer& text,
                          const std::vector<std::string>& faults) {
    const glm::vec2 canvas = engine::UiRect::canvasSize;
    mesh.addRect({0.0f, 0.0f}, canvas, backdrop);
    text.addCentred(mesh, "The game cannot go on", {margin, canvas.y - 400.0f},
                    {canvas.x - margin, canvas.y - 200.0f}, 80.0f, white);
    // A newline goes in only once there is text, so "a" and "b" give two lines with no blank one
    // above.
    std::string reasons;
    for (const std::string& fault : faults)
        reasons += (reasons.empty() ? "" : "\n") + fault;
    text.addCentred(mesh, reasons, {margin, 400.0f}, {canvas.x - margin, canvas.y - 450.0f}, 36.0f, pale);
    text.addCentred(mesh, "Escape or close the window to quit", {margin, 150.0f}, {canvas.x - margin, 300.0f},
                    48.0f, white);
}

} // namespace desktop
