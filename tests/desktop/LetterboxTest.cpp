#include "desktop/Letterbox.h"
#include "desktop/PointerRouter.h"
#include "engine/Host.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using desktop::Letterbox;
using desktop::PointerRouter;

struct WindowCase {
    const char* name;
    glm::ivec2 window;     // screen units
    float density;         // drawable pixels per screen unit
    glm::ivec2 areaOrigin; // expected, drawable pixels from the bottom left
    glm::ivec2 areaSize;
};

glm::ivec2 drawableOf(const WindowCase& c) {
    return glm::ivec2(glm::vec2(c.window) * c.density);
}

// Where a game-area point shows in the window, in screen units from the top left: the inverse of
// the mapping under test, worked from the expected area.
glm::vec2 windowPointOf(const WindowCase& c, glm::vec2 gamePoint) {
    glm::vec2 drawable = glm::vec2(c.areaOrigin) + gamePoint;
    return {drawable.x / c.density, static_cast<float>(c.window.y) - drawable.y / c.density};
}

class LetterboxTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LetterboxTest, TheGameAreaIsTheWholePhoneOrTheLargestCentredPortraitRectangle) {
    const WindowCase& c = GetParam();
    Letterbox letterbox(c.window, drawableOf(c));
    EXPECT_EQ(letterbox.drawableSize(), drawableOf(c));
    EXPECT_EQ(letterbox.gameArea().origin, c.areaOrigin);
    EXPECT_EQ(letterbox.gameArea().size, c.areaSize);
}

TEST_P(LetterboxTest, WindowPointsMapIntoTheGameAreaFromItsBottomLeft) {
    const WindowCase& c = GetParam();
    Letterbox letterbox(c.window, drawableOf(c));
    const glm::vec2 size(c.areaSize);
    for (glm::vec2 gamePoint : {glm::vec2(0.0f), size, size * 0.5f, size * glm::vec2(0.25f, 0.9f)}) {
        glm::vec2 mapped = letterbox.fromWindow(windowPointOf(c, gamePoint));
        EXPECT_NEAR(mapped.x, gamePoint.x, 1e-3f);
        EXPECT_NEAR(mapped.y, gamePoint.y, 1e-3f);
        EXPECT_TRUE(letterbox.contains(mapped));
    }
    glm::vec2 fraction = windowPointOf(c, size * 0.5f) / glm::vec2(c.window);
    EXPECT_NEAR(glm::distance(letterbox.fromWindowFraction(fraction), size * 0.5f), 0.0f, 1e-3f);
}

// A click where a button is drawn lands in the button's screen rectangle, as the UI events test it.
TEST_P(LetterboxTest, AClickOnADrawnButtonHitsItsRectangle) {
    const WindowCase& c = GetParam();
    testing_support::TestWorld test;
    auto* button = test.world().createObject("Button").addComponent<engine::UiRect>();
    button->anchor = {1.0f, 0.0f};
    button->anchoredPosition = {-140.0f, 120.0f};
    button->size = {200.0f, 120.0f};

    Letterbox letterbox(c.window, drawableOf(c));
    test.world().input().setScreenSize(glm::vec2(c.areaSize));
    const glm::vec2 toArea = glm::vec2(c.areaSize) / engine::UiRect::canvasFor(glm::vec2(c.areaSize));
    engine::UiRect::Rect drawn = button->canvasRect();
    glm::vec2 centre = (drawn.min + drawn.max) * 0.5f * toArea;
    engine::UiRect::Rect hit = button->screenRect(glm::vec2(letterbox.gameArea().size));
    EXPECT_TRUE(hit.contains(letterbox.fromWindow(windowPointOf(c, centre))));
    if (c.areaSize.x >=
        200) // a point just past the button's left edge, where the window is big enough to tell
        EXPECT_FALSE(
            hit.contains(letterbox.fromWindow(windowPointOf(c, {drawn.min.x * toArea.x - 2.0f, centre.y}))));
}

// A click where a point of the scene is drawn casts the camera's ray through that point, whatever
// bars the window adds around the game area.
TEST_P(LetterboxTest, AClickWhereAHeadIsDrawnAimsAtTheHead) {
    const WindowCase& c = GetParam();
    testing_support::TestWorld test;
    engine::SceneObject& eye = test.world().createObject("Camera");
    eye.pose.setLocalPosition({0.0f, 3.2f, -9.0f});
    eye.pose.setLocalEulerDegrees({12.0f, 0.0f, 0.0f});
    auto* camera = eye.addComponent<engine::Camera>();

    Letterbox letterbox(c.window, drawableOf(c));
    const glm::vec2 area(letterbox.gameArea().size);
    const glm::vec3 head{-1.2f, 1.7f, 1.0f};
    glm::vec2 drawnAt = glm::vec2(camera->worldToScreenPoint(head, area));
    engine::Ray ray = camera->screenPointToRay(letterbox.fromWindow(windowPointOf(c, drawnAt)), area);
    glm::vec3 toHead = head - ray.origin;
    float missedBy = glm::length(toHead - ray.direction * glm::dot(toHead, ray.direction));
    EXPECT_LT(missedBy, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxTest,
    ::testing::Values(WindowCase{"Default", {540, 960}, 1.0f, {0, 0}, {540, 960}},
                      WindowCase{"DefaultOnADoubleDensityDisplay", {540, 960}, 2.0f, {0, 0}, {1080, 1920}},
                      WindowCase{"Landscape", {800, 600}, 1.0f, {231, 0}, {338, 600}},
                      WindowCase{"LandscapeAtOneAndAHalf", {1920, 1080}, 1.5f, {984, 0}, {911, 1620}},
                      WindowCase{"PhoneTallerThan9By16", {540, 1200}, 1.0f, {0, 0}, {540, 1200}},
                      WindowCase{"PhoneOnADoubleDensityDisplay", {390, 844}, 2.0f, {0, 0}, {780, 1688}},
                      WindowCase{"TallerThan9By21", {400, 1000}, 2.0f, {0, 66}, {800, 1867}},
                      WindowCase{"OddSizes", {541, 961}, 1.0f, {0, 0}, {541, 961}},
                      WindowCase{"Tiny", {1, 1}, 1.0f, {0, 0}, {1, 1}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The window's insets in screen units become the game area's in pixels; a bar under an inset
// takes its share, so a letterboxed area loses only what reaches past the bar.
TEST(LetterboxInsetsTest, WindowInsetsBecomeGameAreaPixelsLessTheBars) {
    const engine::ScreenInsets notch{0, 47, 0, 34};
    EXPECT_EQ(Letterbox({390, 844}, {780, 1688}).insetsOf(notch), (engine::ScreenInsets{0, 94, 0, 68}));
    // 400 x 1000 at double density: bars of 67 pixels above the game area and 66 below.
    EXPECT_EQ(Letterbox({400, 1000}, {800, 2000}).insetsOf(notch), (engine::ScreenInsets{0, 27, 0, 2}));
    EXPECT_EQ(Letterbox({800, 600}, {800, 600}).insetsOf({100, 0, 300, 0}),
              (engine::ScreenInsets{0, 0, 69, 0}));
}

class PointerRouterTest : public ::testing::Test {
protected:
    // An 800 x 600 window on a double-density display: the game area is 675 x 1200 pixels at
    // x = 462, the bars 231 screen units wide on either side.
    void SetUp() override { router.setLetterbox(Letterbox({800, 600}, {1600, 1200})); }
    PointerRouter router;
};

TEST_F(PointerRouterTest, APressOnABarIsNotTheGames) {
    router.mouseDown({100.0f, 300.0f});
    router.fingerDown(3, {0.95f, 0.5f});
    router.mouseUp({100.0f, 300.0f});
    EXPECT_TRUE(router.frameTouches().empty());
}

TEST_F(PointerRouterTest, MouseAndFingersArriveInGameAreaPixels) {
    router.mouseDown({400.0f, 150.0f}); // the centre column, a quarter down
    router.fingerDown(7, {0.5f, 1.0f}); // the bottom middle of the window
    auto touches = router.frameTouches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_NEAR(glm::distance(touches[0].position, glm::vec2(338.0f, 900.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(touches[1].fingerId, 7);
    EXPECT_NEAR(glm::distance(touches[1].position, glm::vec2(338.0f, 0.0f)), 0.0f, 1e-3f);
}

TEST_F(PointerRouterTest, AContactThatSlidesOntoABarStaysAtTheEdge) {
    router.mouseDown({400.0f, 300.0f});
    router.frameTouches();
    router.mouseMove({780.0f, -20.0f}); // right bar, above the window
    auto moved = router.frameTouches();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(moved[0].position, glm::vec2(675.0f, 1200.0f));
    router.mouseUp({10.0f, 610.0f}); // left bar, below the window
    auto ended = router.frameTouches();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(ended[0].position, glm::vec2(0.0f, 0.0f));
}

} // namespace
