/*
 * Lays out, draws and hit-tests the cards of the service overlay. Layout computes the places from
 * the canvas size and safe area, and both drawing and hit-testing build it afresh, so that a
 * button is found where it is drawn. paint adds the shapes and texts to the mesh, while
 * closeButtonAt and covers answer for a point without drawing. For the two to agree, the caller
 * must pass them the same canvas and safe area that the mesh has. An overlay that is not drawn
 * takes no touches either.
 */
#include "desktop/AdCardPainter.h"

#include "desktop/IconShapes.h"
#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <string_view>

namespace desktop {
namespace {

using Card = engine::services::ServiceOverlay::Card;
using Kind = engine::services::ServiceOverlay::Kind;

// An axis-aligned box in canvas pixels with y growing upwards; min is the lower left corner.
// Points on an edge count as inside.
struct Box {
    glm::vec2 min, max;
    bool contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
};

// The cards' places on a canvas of any height: the close button at the top right and the banner
// along the bottom of the safe area, the boxes in the middle.
struct Layout {
    // The full-screen close box is 140 by 140, set 40 in from the safe area's top and right. The
    // banner is 170 high and spans the full canvas width, but starts at the safe area's lower
    // edge. The review close box is 400 by 100 and ends 30 above the lower edge of its card, which
    // reaches 280 below the centre.
    Layout(glm::vec2 canvas, const engine::UiRect::Rect& safe)
        : canvas(canvas), wholeCanvas{{0, 0}, canvas}, fullScreenClose{{safe.max.x - 180, safe.max.y - 180},
                                                                       {safe.max.x - 40, safe.max.y - 40}},
          bannerStrip{{0, safe.min.y}, {canvas.x, safe.min.y + 170}}, mediumRectangle{around(canvas,
                                                                                             {360, 300})},
          reviewCard{around(canvas, {420, 280})}, reviewClose{{canvas.x / 2 - 200, canvas.y / 2 - 250},
                                                              {canvas.x / 2 + 200, canvas.y / 2 - 150}} {}
    // Centres a box on the canvas; `half` is half its size. On a 1080 by 1920 canvas, {360, 300}
    // gives (180, 660) to (900, 1260).
    static Box around(glm::vec2 canvas, glm::vec2 half) {
        return {canvas / 2.0f - half, canvas / 2.0f + half};
    }

    glm::vec2 canvas;
    Box wholeCanvas, fullScreenClose, bannerStrip, mediumRectangle, reviewCard, reviewClose;
};

const glm::vec4 shade{0.06f, 0.07f, 0.1f, 0.97f}, panel{0.18f, 0.2f, 0.28f, 1}, accent{0.95f, 0.75f, 0.2f, 1},
    muted{0.75f, 0.78f, 0.85f, 1}, stripColour{0.92f, 0.92f, 0.95f, 1}, ink{0.15f, 0.15f, 0.2f, 1};

// Joins `parts` into `buffer`, cut to fit, so that a card's texts take no memory in the frame.
template <size_t N>
std::string_view join(std::array<char, N>& buffer, std::initializer_list<std::string_view> parts) {
    // The returned view points into the buffer, which must outlive it and must not be reused
    // meanwhile. Characters beyond N are dropped, and no terminating zero is written.
    size_t length = 0;
    for (std::string_view part : parts)
        for (char c : part)
            if (length < N)
                buffer[length++] = c;
    return {buffer.data(), length};
}

// "App open" and "APP_OPEN" both read "APP OPEN AD".
std::string_view heading(std::array<char, 64>& buffer, std::string_view title) {
    // The 64 characters include the suffix, so a title of more than 61 loses part or all of it.
    std::string_view text = join(buffer, {title, " AD"});
    // Only the written part of the buffer is changed, in place. The unsigned char parameter keeps
    // bytes above 127 from reaching std::toupper as negative values, which it does not accept.
    std::transform(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(text.size()), buffer.begin(),
                   [](unsigned char c) { return c == '_' ? ' ' : static_cast<char>(std::toupper(c)); });
    return text;
}

// The banner and the medium rectangle have no close button, so they give nothing.
std::optional<Box> closeButtonOf(const Card& card, const Layout& layout) {
    if (card.kind == Kind::FullScreen)
        return layout.fullScreenClose;
    if (card.kind == Kind::Review)
        return layout.reviewClose;
    return std::nullopt;
}

Box areaOf(const Card& card, const Layout& layout) {
    switch (card.kind) {
    case Kind::FullScreen:
        return layout.wholeCanvas;
    case Kind::Banner:
        return layout.bannerStrip;
    case Kind::MediumRectangle:
        return layout.mediumRectangle;
    case Kind::Review:
        return layout.reviewCard;
    }
    // A kind not named above counts as covering the whole canvas.
    return layout.wholeCanvas;
}

} // namespace

void AdCardPainter::paint(const engine::services::ServiceOverlay& overlay, OverlayMesh& mesh) const {
    if (!overlay.drawn())
        return;
    const Layout layout(mesh.canvas(), mesh.safeArea());
    // Later cards are added after earlier ones and so lie over them; closeButtonAt searches in the
    // opposite direction to match.
    overlay.forEachCard([&](const Card& card) {
        switch (card.kind) {
        case Kind::FullScreen:
            paintFullScreen(card, mesh);
            break;
        case Kind::Banner:
            mesh.addRect(layout.bannerStrip.min, layout.bannerStrip.max, stripColour);
            text_.addCentred(mesh, "BANNER AD", layout.bannerStrip.min, layout.bannerStrip.max, 56, ink);
            break;
        case Kind::MediumRectangle:
            mesh.addRect(layout.mediumRectangle.min, layout.mediumRectangle.max, stripColour);
            text_.addCentred(mesh, "MEDIUM RECTANGLE AD", layout.mediumRectangle.min,
                             layout.mediumRectangle.max, 56, ink);
            break;
        case Kind::Review:
            paintReview(mesh);
            break;
        }
    });
}

void AdCardPainter::paintFullScreen(const Card& card, OverlayMesh& mesh) const {
    const Layout layout(mesh.canvas(), mesh.safeArea());
    const glm::vec2 canvas = layout.canvas;
    const Box& close = layout.fullScreenClose;
    mesh.addRect(layout.wholeCanvas.min, layout.wholeCanvas.max, shade);
    const glm::vec2 centre = canvas / 2.0f;
    // The panel is 840 high around the centre and 80 in from each side. The three texts below have
    // bands within it: heading at +180 to +340, placement at -20 to +120, note at -300 to -180.
    mesh.addRect({80, centre.y - 420}, {canvas.x - 80, centre.y + 420}, panel);
    // Each text has its own buffer, because the views returned by heading and join point into them
    // until the text is added. They need no initial value, since only written characters are read.
    std::array<char, 64> headingText, placementText;
    text_.addCentred(mesh, heading(headingText, card.title), {80, centre.y + 180},
                     {canvas.x - 80, centre.y + 340}, 96, accent);
    const std::string_view placement =
        card.placement.empty() ? "no placement" : join(placementText, {"placement ", card.placement});
    text_.addCentred(mesh, placement, {80, centre.y - 20}, {canvas.x - 80, centre.y + 120}, 60, white);
    text_.addCentred(mesh, "a local stand-in ad", {80, centre.y - 300}, {canvas.x - 80, centre.y - 180}, 48,
                     muted);
    const glm::vec2 middle = (close.min + close.max) / 2.0f;
    // The disc has a radius of 70 and fills the close box from edge to edge, but the hit test
    // takes the whole square, corners included.
    mesh.addEllipse(middle, (close.max - close.min) / 2.0f, white);
    // The inset of 30 on each side leaves the cross 80 by 80 inside the disc.
    IconShapes::add(mesh, "cross", close.min + 30.0f, close.max - 30.0f, ink);
}

void AdCardPainter::paintReview(OverlayMesh& mesh) const {
    const Layout layout(mesh.canvas(), mesh.safeArea());
    const glm::vec2 canvas = layout.canvas;
    const Box& reviewCard = layout.reviewCard;
    const Box& reviewClose = layout.reviewClose;
    mesh.addRect(reviewCard.min, reviewCard.max, white);
    text_.addCentred(mesh, "RATE THIS GAME", {reviewCard.min.x, reviewCard.max.y - 150},
                     {reviewCard.max.x, reviewCard.max.y - 40}, 64, ink);
    // Five stars 120 wide at steps of 135 span 4 * 135 + 120 = 660, so starting 330 left of the
    // centre centres the row.
    for (int star = 0; star < 5; ++star) {
        const glm::vec2 min{canvas.x / 2 - 330 + star * 135.0f, canvas.y / 2 - 90};
        IconShapes::add(mesh, "star", min, min + glm::vec2(120, 120), accent);
    }
    mesh.addRect(reviewClose.min, reviewClose.max, panel);
    text_.addCentred(mesh, "NOT NOW", reviewClose.min, reviewClose.max, 52, white);
}

std::optional<std::uint64_t> AdCardPainter::closeButtonAt(const engine::services::ServiceOverlay& overlay,
                                                          glm::vec2 canvasPoint, glm::vec2 canvas,
                                                          const engine::UiRect::Rect& safeArea) {
    if (!overlay.drawn())
        return std::nullopt;
    const Layout layout(canvas, safeArea);
    const auto cards = overlay.cards();
    // Goes from the last card to the first, so that where close buttons coincide, as with two
    // full-screen ads, the later card's id is returned and the upper ad closes first.
    for (auto card = cards.rbegin(); card != cards.rend(); ++card)
        if (const auto button = closeButtonOf(*card, layout); button && button->contains(canvasPoint))
            return card->id;
    return std::nullopt;
}

bool AdCardPainter::covers(const engine::services::ServiceOverlay& overlay, glm::vec2 canvasPoint,
                           glm::vec2 canvas, const engine::UiRect::Rect& safeArea) {
    if (!overlay.drawn())
        return false;
    const Layout layout(canvas, safeArea);
    const auto cards = overlay.cards();
    // The areas are those of areaOf: a full-screen ad takes every point of the canvas, a banner
    // only those on its strip.
    return std::any_of(cards.begin(), cards.end(),
                       [&](const Card& card) { return areaOf(card, layout).contains(canvasPoint); });
}

} // namespace desktop
