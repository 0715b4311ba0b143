/*
 * Lays out a report over the whole canvas from the top down: paint() adds the veil, moves `top`
 * down past the title and the paragraphs, and puts the footer in its own band at the foot. The two
 * Look constants hold colours, sizes and fixed wording, so both reports share one layout. Canvas y
 * grows upwards, so a box runs from `top - height` up to `top`.
 */
#include "desktop/ReportScreen.h"

#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"

namespace desktop {
namespace {

constexpr float reportMargin = 48.0f;
constexpr float footerTop = 300.0f;

} // namespace

const ReportScreen::Look ReportScreen::failure{{0.12f, 0.02f, 0.02f, 1.0f},
                                               "The game cannot go on",
                                               white,
                                               80.0f,
                                               {1.0f, 0.85f, 0.8f, 1.0f},
                                               36.0f,
                                               "Escape or close the window to quit"};
const ReportScreen::Look ReportScreen::notice{{0.08f, 0.02f, 0.02f, 0.85f},
                                              "This level cannot be played",
                                              {1.0f, 0.75f, 0.3f, 1.0f},
                                              47.6f,
                                              white,
                                              34.0f,
                                              {}};

void ReportScreen::paint(OverlayMesh& mesh, const TextRenderer& text, const Look& look,
                         const std::vector<std::string>& lines) {
    const glm::vec2 canvas = mesh.canvas();
    mesh.addRect({0.0f, 0.0f}, canvas, look.veil);
    const float width = canvas.x - 2.0f * reportMargin;
    const float step = text.lineHeight(look.fontSize);
    const float titleHeight = text.lineHeight(look.titleSize);
    float top = canvas.y - reportMargin;
    text.addCentred(mesh, look.title, {reportMargin, top - titleHeight}, {canvas.x - reportMargin, top},
                    look.titleSize, look.titleColour);
    top -= titleHeight + step;
    // Paragraphs may reach down to 300 when a footer needs the band below, or to the 48 margin
    // when there is none.
    const float bottom = look.footer.empty() ? reportMargin : footerTop;
    for (const std::string& line : lines) {
        // Measured with the same width and font size as the box drawn below, or paragraphs would
        // overlap.
        const float height = static_cast<float>(text.wrap(line, width, look.fontSize).size()) * step;
        // Stops at the first paragraph that does not fit whole, even if a later, shorter one
        // would; with the oldest first, the newest are dropped.
        if (top - height < bottom)
            break;
        text.addCentred(mesh, line, {reportMargin, top - height}, {canvas.x - reportMargin, top},
                        look.fontSize, look.lineColour);
        top -= height + 0.5f * step;
    }
    if (!look.footer.empty())
        text.addCentred(mesh, look.footer, {reportMargin, reportMargin}, {canvas.x - reportMargin, footerTop},
                        48.0f, white);
}

} // namespace desktop
