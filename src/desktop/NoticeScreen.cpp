/*
 * Lays out a title and the wrapped log lines downwards from the top margin, adding them to the
 * overlay mesh over a dark veil. `top` is the upper edge of the next paragraph and moves down as
 * each is placed.
 */
#include "desktop/NoticeScreen.h"

#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"
#include "engine/ui/UiRect.h"

namespace desktop {
namespace {

const glm::vec4 veilColor{0.08f, 0.02f, 0.02f, 0.85f};
const glm::vec4 titleColor{1.0f, 0.75f, 0.3f, 1.0f};
const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float margin = 48.0f;

} // namespace

void NoticeScreen::paint(OverlayMesh& mesh, const TextRenderer& text, const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    const glm::vec2 canvas = engine::UiRect::canvasSize;
    mesh.addRect({0.0f, 0.0f}, canvas, veilColor);
    const float width = canvas.x - 2.0f * margin;
    const float step = text.lineHeight(fontSize);
    float top = canvas.y - margin;
    text.addCentred(mesh, "This level cannot be played", {margin, top - 2.0f * step},
                    {canvas.x - margin, top}, 1.4f * fontSize, titleColor);
    // The title's box takes two steps, and the other half step is the gap below it.
    top -= 2.5f * step;
    for (const std::string& line : lines) {
        const float height = static_cast<float>(text.wrap(line, width, fontSize).size()) * step;
        // The first paragraph that would cross the bottom margin ends the list, even if a later,
        // shorter one would fit.
        if (top - height < margin)
            break;
        text.addCentred(mesh, line, {margin, top - height}, {canvas.x - margin, top}, fontSize, white);
        top -= height + 0.5f * step;
    }
}

} // namespace desktop
