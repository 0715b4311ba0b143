/*
 * Opens cards on a ServiceOverlay and asks AdCardPainter's static functions, with a point, a
 * canvas size and a safe area, whether a card takes that touch and which card's close button lies
 * there. Finding the button closes nothing: the card goes once the test hands it to pressClose.
 * Points are in canvas units with y growing upward, so a safe area's min is its lower left corner
 * and its max the upper right.
 */
#include "desktop/AdCardPainter.h"
#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"

#include <gtest/gtest.h>

namespace {

using desktop::AdCardPainter;
using engine::services::ServiceOverlay;

// topRight lies 110 units in from the right and top edges: 1080 - 110 = 970 and 1920 - 110 = 1810.
const glm::vec2 canvas{1080, 1920}, topRight{970, 1810}, canvasCentre{540, 960}, bottom{540, 80};

engine::UiRect::Rect whole(glm::vec2 size) {
    return {{0, 0}, size};
}

TEST(AdCardPainterTest, AFullScreenCardTakesEveryTouchAndClosesByItsButton) {
    ServiceOverlay overlay;
    int closed = 0;
    const auto card = overlay.open(ServiceOverlay::Kind::FullScreen, "Interstitial", [&] { ++closed; });
    EXPECT_TRUE(AdCardPainter::covers(overlay, canvasCentre, canvas, whole(canvas)));
    EXPECT_FALSE(AdCardPainter::closeButtonAt(overlay, canvasCentre, canvas, whole(canvas)));
    ASSERT_EQ(AdCardPainter::closeButtonAt(overlay, topRight, canvas, whole(canvas)), card);
    EXPECT_TRUE(overlay.pressClose(card));
    // The first press ended the card, so a second one is refused and must not run the callback
    // again.
    EXPECT_FALSE(overlay.pressClose(card)) << "a card closes once";
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdCardPainter::covers(overlay, canvasCentre, canvas, whole(canvas)));
}

// A phone taller than 9:16 has a taller canvas: the close button stays at its top right corner.
TEST(AdCardPainterTest, OnATallerCanvasTheCloseButtonIsAtItsTopRight) {
    ServiceOverlay overlay;
    const auto card = overlay.open(ServiceOverlay::Kind::FullScreen, "Interstitial");
    const glm::vec2 tall{1080, 2337};
    EXPECT_FALSE(AdCardPainter::closeButtonAt(overlay, topRight, tall, whole(tall)));
    // The added height is 2337 - 1920 = 417, so the point moves to y 2227, again 110 below the
    // top.
    EXPECT_EQ(
        AdCardPainter::closeButtonAt(overlay, topRight + glm::vec2(0, tall.y - canvas.y), tall, whole(tall)),
        card);
    EXPECT_TRUE(AdCardPainter::covers(overlay, {540, 2300}, tall, whole(tall)));
}

TEST(AdCardPainterTest, TheBannerTakesOnlyTheBottomStripAndHasNoCloseButton) {
    ServiceOverlay overlay;
    overlay.open(ServiceOverlay::Kind::Banner, "Banner");
    EXPECT_TRUE(AdCardPainter::covers(overlay, bottom, canvas, whole(canvas)));
    EXPECT_FALSE(AdCardPainter::covers(overlay, canvasCentre, canvas, whole(canvas)));
    EXPECT_FALSE(AdCardPainter::closeButtonAt(overlay, bottom, canvas, whole(canvas)));
}

// A phone's notch and home bar: the close button sits below the notch, the banner above the bar.
TEST(AdCardPainterTest, TheCloseButtonAndTheBannerKeepInsideTheSafeArea) {
    const glm::vec2 phone{390, 844}, tall = engine::UiRect::canvasFor(phone);
    const engine::UiRect::Rect safe = engine::UiRect::safeArea(phone, {0, 47, 0, 34});
    ServiceOverlay overlay;
    const auto card = overlay.open(ServiceOverlay::Kind::FullScreen, "Interstitial");
    // The canvas is 1080 wide for 390 pixels, so the notch's 47 comes to about 130 units and a
    // point 110 below the top is still inside it.
    EXPECT_FALSE(AdCardPainter::closeButtonAt(overlay, tall - glm::vec2(110, 110), tall, safe))
        << "under the notch";
    EXPECT_EQ(AdCardPainter::closeButtonAt(overlay, safe.max - glm::vec2(110, 110), tall, safe), card);
    // The card has to go first, or it would take the touches meant to probe the banner.
    overlay.pressClose(card);
    overlay.open(ServiceOverlay::Kind::Banner, "Banner");
    EXPECT_FALSE(AdCardPainter::covers(overlay, {540, safe.min.y - 10}, tall, safe)) << "over the home bar";
    EXPECT_TRUE(AdCardPainter::covers(overlay, {540, safe.min.y + 10}, tall, safe));
    EXPECT_TRUE(AdCardPainter::covers(overlay, {540, safe.min.y + 160}, tall, safe));
}

TEST(AdCardPainterTest, WithDrawingSwitchedOffNothingIsDrawnOrTouched) {
    ServiceOverlay overlay(false);
    overlay.open(ServiceOverlay::Kind::FullScreen, "Interstitial");
    desktop::TextRenderer text;
    desktop::OverlayMesh mesh(text.solidUv());
    AdCardPainter(text).paint(overlay, mesh);
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_FALSE(AdCardPainter::covers(overlay, canvasCentre, canvas, whole(canvas)));
    EXPECT_FALSE(AdCardPainter::closeButtonAt(overlay, topRight, canvas, whole(canvas)));
}

} // namespace
