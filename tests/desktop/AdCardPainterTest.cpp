#include "desktop/AdCardPainter.h"
#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"

#include <gtest/gtest.h>

namespace {

using desktop::AdCardPainter;
using engine::services::ServiceOverlay;

const glm::vec2 canvas{1080, 1920}, topRight{970, 1810}, centre{540, 960}, bottom{540, 80};

TEST(AdCardPainterTest, AFullScreenCardTakesEveryTouchAndClosesByItsButton) {
    ServiceOverlay overlay;
    int closed = 0;
    const auto card = overlay.open(ServiceOverlay::Kind::FullScreen, "Interstitial", [&] { ++closed; });
    EXPECT_TRUE(AdCardPainter::covers(overlay, centre, canvas));
    EXPECT_FALSE(AdCardPainter::closeButtonAt(overlay, centre, canvas));
    ASSERT_EQ(AdCardPainter::closeButtonAt(overlay, topRight, canvas), card);
    EXPECT_TRUE(overlay.pressClose(card));
    EXPECT_FALSE(overlay.pressClose(card)) << "a card closes once";
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdCardPainter::covers(overlay, centre, canvas));
}

// A phone taller than 9:16 has a taller canvas: the close button stays at its top right corner.
TEST(AdCardPainterTest, OnATallerCanvasTheCloseButtonIsAtItsTopRight) {
    ServiceOverlay overlay;
    const auto card = overlay.open(ServiceOverlay::Kind::FullScreen, "Interstitial");
    const glm::vec2 tall{1080, 2337};
    EXPECT_FALSE(AdCardPainter::closeButtonAt(overlay, topRight, tall));
    EXPECT_EQ(AdCardPainter::closeButtonAt(overlay, topRight + glm::vec2(0, tall.y - canvas.y), tall), card);
    EXPECT_TRUE(AdCardPainter::covers(overlay, {540, 2300}, tall));
}

TEST(AdCardPainterTest, TheBannerTakesOnlyTheBottomStripAndHasNoCloseButton) {
    ServiceOverlay overlay;
    overlay.open(ServiceOverlay::Kind::Banner, "Banner");
    EXPECT_TRUE(AdCardPainter::covers(overlay, bottom, canvas));
    EXPECT_FALSE(AdCardPainter::covers(overlay, centre, canvas));
    EXPECT_FALSE(AdCardPainter::closeButtonAt(overlay, bottom, canvas));
}

TEST(AdCardPainterTest, WithDrawingSwitchedOffNothingIsDrawnOrTouched) {
    ServiceOverlay overlay(false);
    overlay.open(ServiceOverlay::Kind::FullScreen, "Interstitial");
    desktop::TextRenderer text;
    desktop::OverlayMesh mesh(text.solidUv());
    AdCardPainter(text).paint(overlay, mesh);
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_FALSE(AdCardPainter::covers(overlay, centre, canvas));
    EXPECT_FALSE(AdCardPainter::closeButtonAt(overlay, topRight, canvas));
}

} // namespace
