/*
 * Lays an opaque strip over the full canvas width, from y 0 to a tenth of the height, and centres
 * the caption in it with 24 pixels kept free at either side.
 */
#include "desktop/CaptionBand.h"

#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"

namespace desktop {

void CaptionBand::paint(OverlayMesh& mesh, const TextRenderer& text, const std::string& caption) {
    const glm::vec2 canvas = mesh.canvas();
    const glm::vec2 top{canvas.x, canvas.y * heightShare};
    mesh.addRect({0.0f, 0.0f}, top, {0.07f, 0.08f, 0.1f, 1.0f});
    text.addCentred(mesh, caption, {24.0f, 0.0f}, {canvas.x - 24.0f, top.y}, fontSize,
                    {1.0f, 1.0f, 1.0f, 1.0f});
}

} // namespace desktop
