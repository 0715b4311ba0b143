/*
 * Draws a band across the canvas with a title, the given reason and fixed advice, its height
 * following the wrapped text. paint() measures both texts first because the band's rectangle is
 * added before them, then walks `top` down from the band's upper margin.
 */
#include "desktop/SaveWarning.h"

#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"

namespace desktop {
namespace {

const glm::vec4 bandColor{0.35f, 0.08f, 0.02f, 0.92f};
const glm::vec4 titleColor{1.0f, 0.8f, 0.35f, 1.0f};
constexpr float bandMargin = 24.0f;
// Just above the banner strip (170 canvas pixels high), so the level's title and the play area stay clear.
constexpr float bandBottom = 190.0f;
constexpr const char* title = "Progress cannot be saved";
constexpr const char* advice = "The game keeps it and tries again every second; free some disk space.";

} // namespace

void SaveWarning::paint(OverlayMesh& mesh, const TextRenderer& text, const std::string& reason) {
    const glm::vec2 canvas = mesh.canvas();
    const float width = canvas.x - 2.0f * bandMargin;
    const float step = text.lineHeight(fontSize);
    const auto heightOf = [&](const std::string& line) {
        return static_cast<float>(text.wrap(line, width, fontSize).size()) * step;
    };
    // Leaves 1.3 body lines for a title set at 1.2 times the body size (33.6 against 28).
    const float titleHeight = 1.3f * step;
    const float bandHeight = titleHeight + heightOf(reason) + heightOf(advice) + 2.0f * bandMargin;
    // Counted from the bottom of the safe area, so an inset there lifts the whole band.
    const float bottom = mesh.safeArea().min.y + bandBottom;
    mesh.addRect({0.0f, bottom}, {canvas.x, bottom + bandHeight}, bandColor);
    float top = bottom + bandHeight - bandMargin;
    text.addCentred(mesh, title, {bandMargin, top - titleHeight}, {canvas.x - bandMargin, top},
                    1.2f * fontSize, titleColor);
    top -= titleHeight;
    for (const std::string& line : {reason, std::string(advice)}) {
        // The same measure as in the band height, so the last text ends one margin above the
        // band's bottom.
        const float height = heightOf(line);
        text.addCentred(mesh, line, {bandMargin, top - height}, {canvas.x - bandMargin, top}, fontSize,
                        white);
        top -= height;
    }
}

} // namespace desktop
