/*
 * Adds a veil over the whole canvas and a title just above its middle, reading the pause state
 * without changing it. It takes the canvas from the mesh, which must have been restarted for the
 * current screen.
 */
#include "desktop/PauseScreen.h"

#include "desktop/OverlayMesh.h"
#include "desktop/PausePolicy.h"
#include "desktop/TextRenderer.h"

namespace desktop {
namespace {

const glm::vec4 veilColor{0.0f, 0.0f, 0.0f, 0.55f};

} // namespace

void PauseScreen::paint(OverlayMesh& mesh, const TextRenderer& text, const PausePolicy& policy) {
    if (!policy.paused())
        return;
    const glm::vec2 canvas = mesh.canvas();
    mesh.addRect({0.0f, 0.0f}, canvas, veilColor);
    const float middle = canvas.y * 0.5f;
    text.addCentred(mesh, "Paused", {0.0f, middle}, {canvas.x, middle + 160.0f}, 120.0f, white);
    // The hint appears only when a click or Escape would act on the player's own pause.
    if (policy.pausedByPlayer())
        text.addCentred(mesh, "Click to resume\nEscape again to quit", {80.0f, middle - 200.0f},
                        {canvas.x - 80.0f, middle - 20.0f}, 56.0f, white);
}

} // namespace desktop
