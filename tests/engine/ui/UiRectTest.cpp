/*
 * Checks how UI rects are placed on screens of different shapes and safe insets. The fixture sets
 * the screen and insets, builds a small hierarchy under a full-screen canvas, and the test
 * compares each rect with the safe area or the whole canvas. Screen sizes and insets are in
 * pixels, while the resulting rects are in canvas units with y pointing up, so the comparisons go
 * through canvasFor and safeArea.
 */
#include "engine/ui/UiRect.h"
#include "engine/Host.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using engine::ScreenInsets;
using engine::UiRect;

// The insets are given as left, top, right, bottom, in the same pixels as the screen size.
struct ScreenCase {
    const char* name;
    glm::vec2 screen; // pixels
    ScreenInsets insets;
};

void PrintTo(const ScreenCase& value, std::ostream* out) {
    *out << value.name;
}

// The slack of 0.01 canvas units absorbs float rounding where a widget touches the safe edge
// exactly, as the banner and the title do.
bool inside(const UiRect::Rect& inner, const UiRect::Rect& outer) {
    constexpr float slack = 0.01f;
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

// The game's layout in small: a full-screen canvas holding a corner button, a label at the top, a
// banner strip at the bottom, a full-screen panel with a title band and the touch marker.
class UiRectLayoutTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    UiRectLayoutTest() {
        world().input().setScreenSize(GetParam().screen);
        world().input().setSafeInsets(GetParam().insets);
        canvas = &rect("Canvas", nullptr, {0.5f, 0.5f}, {0, 0}, UiRect::canvasSize);
        // The canvas and the panel get the same stretch, and both are expected to fill screens
        // whose shape differs from canvasSize.
        canvas->stretch = {0.0f, 1.0f};
        // Positions place a rect's centre relative to its anchor. Here 100 less half of 120 leaves
        // 40 between the button and the left edge, and the same 40 to the top.
        corner = &rect("Settings", canvas, {0.0f, 1.0f}, {100, -100}, {120, 120});
        label = &rect("Level", canvas, {0.5f, 1.0f}, {0, -90}, {500, 100});
        // A centre 85 up with a height of 170 puts the lower edge exactly on the bottom of the
        // safe area.
        banner = &rect("Banner", canvas, {0.5f, 0.0f}, {0, 85}, {900, 170});
        panel = &rect("Win Panel", canvas, {0.5f, 0.5f}, {0, 0}, UiRect::canvasSize);
        panel->stretch = {0.0f, 1.0f};
        // Its parent covers the whole screen, notch included, so the title has to be kept in the
        // safe area on its own account. The centre lies 100 below the top and half the height is
        // 100, so its upper edge touches the safe top.
        title = &rect("Title", panel, {0.5f, 1.0f}, {0, -100}, {900, 200});
        marker = &rect("Pointer 2D", canvas, {0.0f, 0.0f}, {300, 40}, {60, 60});
        // Opts out of the inset handling, so its position counts from the canvas corner itself:
        // 300 - 30 = 270 and 40 - 30 = 10, whatever the insets.
        marker->keepsToSafeArea = false;
    }

    engine::Host& world() { return test.world(); }
    UiRect& rect(const std::string& name, UiRect* parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size) {
        auto* made = world().createObject(name, parent ? &parent->object() : nullptr).addComponent<UiRect>();
        made->anchor = anchor;
        made->anchoredPosition = position;
        made->size = size;
        return *made;
    }

    testing_support::TestWorld test;
    // Point to components that belong to the test world, so they are valid only as long as it is.
    UiRect *canvas, *corner, *label, *banner, *panel, *title, *marker;
};

// Corner buttons, the label and banners keep their distance from the safe area's edges; what covers
// the screen still covers it to its edges, and the marker stays under the finger.
TEST_P(UiRectLayoutTest, WidgetsKeepInsideTheSafeAreaAndPanelsCoverTheScreen) {
    const glm::vec2 screen = GetParam().screen, whole = UiRect::canvasFor(screen);
    const UiRect::Rect safe = UiRect::safeArea(screen, GetParam().insets);
    for (const UiRect* widget : {corner, label, banner, title})
        EXPECT_TRUE(inside(widget->canvasRect(), safe)) << widget->object().name;
    EXPECT_NEAR(corner->canvasRect().min.x, safe.min.x + 40.0f, 0.01f) << "anchored to the safe left edge";
    EXPECT_NEAR(corner->canvasRect().max.y, safe.max.y - 40.0f, 0.01f) << "and to its top";
    EXPECT_NEAR(banner->canvasRect().min.y, safe.min.y, 0.01f) << "the banner sits on the safe bottom";
    EXPECT_NEAR(title->canvasRect().max.y, safe.max.y, 0.01f) << "the title band under the notch";
    EXPECT_EQ(canvas->canvasRect(), (UiRect::Rect{{0.0f, 0.0f}, whole}));
    EXPECT_EQ(panel->canvasRect(), (UiRect::Rect{{0.0f, 0.0f}, whole}));
    EXPECT_EQ(marker->canvasRect().min, glm::vec2(270.0f, 10.0f)) << "placed from the canvas corner";
}

// The two phone cases describe one screen at different densities: 1170 x 2532 and its insets are
// three times 390 x 844 and theirs. The lopsided case insets only the right and bottom, which
// would expose a swapped side.
INSTANTIATE_TEST_SUITE_P(Screens, UiRectLayoutTest,
                         ::testing::Values(ScreenCase{"NineBySixteen", {540, 960}, {}},
                                           ScreenCase{"PhoneNotchAndHomeBar", {390, 844}, {0, 47, 0, 34}},
                                           ScreenCase{"PhoneDevicePixels", {1170, 2532}, {0, 141, 0, 102}},
                                           ScreenCase{
                                               "RoundedCornersAllRound", {600, 1300}, {24, 60, 24, 40}},
                                           ScreenCase{"LopsidedInsets", {540, 960}, {0, 0, 30, 90}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiRectTest, TheSafeAreaIsTheCanvasLessTheInsetsAndNeverTurnsInsideOut) {
    const glm::vec2 phone{390, 844}, canvas = UiRect::canvasFor(phone);
    // Canvas units per screen pixel, taken from the width and used for the vertical insets as
    // well.
    const float scale = canvas.x / phone.x;
    EXPECT_EQ(UiRect::safeArea(phone, {}), (UiRect::Rect{{0, 0}, canvas}));
    const UiRect::Rect notched = UiRect::safeArea(phone, {10, 47, 20, 34});
    EXPECT_NEAR(notched.min.x, 10 * scale, 1e-3f);
    // With y pointing up, the bottom inset of 34 raises the minimum and the top inset of 47 lowers
    // the maximum.
    EXPECT_NEAR(notched.min.y, 34 * scale, 1e-3f);
    EXPECT_NEAR(notched.max.x, canvas.x - 20 * scale, 1e-3f);
    EXPECT_NEAR(notched.max.y, canvas.y - 47 * scale, 1e-3f);
    // Left and right together take 600 of 390 pixels, so the edges would cross if they were not
    // limited. The -5 at the bottom would otherwise push the area below the screen.
    const UiRect::Rect crossed = UiRect::safeArea(phone, {300, 0, 300, -5});
    EXPECT_LE(crossed.min.x, crossed.max.x) << "insets wider than the screen leave an empty area";
    EXPECT_EQ(crossed.min.y, 0.0f) << "a negative inset counts as none";
}

} // namespace
