/*
 * Drives touches through a test world and checks which buttons get clicked and which widgets count
 * as being under a point. Each button carries a counter component that its click handler
 * increments, so a test acts with touches and then reads the counts. Positions are given as canvas
 * offsets from the centre and converted to screen pixels, which keeps layout and touches in the
 * same units. A click needs a press and a release on the same topmost button; the raycast tests
 * ask the UI directly, without touches.
 */
#include "engine/ui/UiEvents.h"
#include "engine/Host.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::SceneObject;
using engine::Touch;
using engine::TouchPhase;
using engine::UiRect;
using testing_support::TestWorld;

// Sits on the same object as its button, so the count can be found again from the button alone.
class ClickCounter : public engine::Component {
public:
    int clicks = 0;
};

// The cast relies on the handler being bound to a ClickCounter, as addButton does. Handlers keep a
// pointer to this object, so it has to outlive them, which its namespace scope ensures.
const engine::ComponentMethod countClick{
    "Count", false, [](engine::Component& c, int) { ++static_cast<ClickCounter&>(c).clicks; }};

// The screen is half the canvas in each direction, so a canvas rect of 200 x 200 is 100 x 100 pixels.
constexpr glm::vec2 portraitScreen{540.0f, 960.0f};

class UiEventsTest : public ::testing::Test {
protected:
    UiEventsTest() { world().input().setScreenSize(portraitScreen); }

    engine::Host& world() { return test_.world(); }

    // A 200 x 200 canvas-pixel button centred `offset` canvas pixels right of the canvas centre.
    Button& addButton(const std::string& name, float offset, SceneObject* parent = nullptr) {
        SceneObject& object = world().createObject(name, parent);
        auto* rect = object.addComponent<UiRect>();
        rect->size = {200.0f, 200.0f};
        rect->anchoredPosition = {offset, 0.0f};
        auto* counter = object.addComponent<ClickCounter>();
        auto* button = object.addComponent<Button>();
        // The handler names the counter component, the method to call on it and the integer to
        // pass, which countClick ignores.
        button->onClick.push_back({engine::Ref<engine::Component>(counter), &countClick, 0});
        return *button;
    }

    static int clicksOf(const Button& button) { return button.object().find<ClickCounter>()->clicks; }

    // Screen point of a canvas x offset from the centre, at the centre's height.
    static glm::vec2 at(float canvasOffset) { return {(540.0f + canvasOffset) / 2.0f, 480.0f}; }

    // Presses at the first point, moves through the middle ones and releases at the last.
    void gesture(const std::vector<glm::vec2>& points) {
        // Needs at least two points, since a single one would only press and never release. The
        // offsets {-250, 0, -200} become Began, Moved and Ended, one per touch call.
        for (size_t i = 0; i < points.size(); ++i) {
            TouchPhase phase =
                i == 0 ? TouchPhase::Began : (i + 1 == points.size() ? TouchPhase::Ended : TouchPhase::Moved);
            test_.touch({Touch{0, points[i], phase}});
        }
        // Clears the ended touch and runs a frame without one, so the next gesture starts from no
        // fingers down.
        world().input().setTouches({});
        test_.step();
    }

    TestWorld test_;
};

TEST_F(UiEventsTest, TapInsideClicksOnceOnTheRelease) {
    Button& button = addButton("A", 0.0f);
    // Offset 90 lies 10 canvas pixels inside the right edge of a button reaching from -100 to 100;
    // on screen that is x 315, with the centre at 270.
    test_.touch({Touch{0, at(90.0f), TouchPhase::Began}});
    test_.touch({Touch{0, at(90.0f), TouchPhase::Stationary}});
    EXPECT_EQ(clicksOf(button), 0);
    test_.touch({Touch{0, at(90.0f), TouchPhase::Ended}});
    EXPECT_EQ(clicksOf(button), 1);
    world().input().setTouches({});
    // Three frames without touches show that the release is not counted again.
    test_.step(3);
    EXPECT_EQ(clicksOf(button), 1);
}

struct Gesture {
    std::string name;
    std::vector<float> canvasOffsets; // press, moves..., release
    int clicksOnA;
    int clicksOnB;
};

// The test framework finds this overload by the argument's type and prints the name in failure
// messages rather than the raw bytes of the struct.
void PrintTo(const Gesture& value, std::ostream* out) {
    *out << value.name;
}

class UiEventsGestureTest : public UiEventsTest, public ::testing::WithParamInterface<Gesture> {};

// A spans canvas offsets -350..-150, B spans 150..350 (screen x 20..120 and 290..390).
TEST_P(UiEventsGestureTest, ClicksOnlyWhenPressAndReleaseHitTheSameButton) {
    Button& a = addButton("A", -250.0f);
    Button& b = addButton("B", 250.0f);
    std::vector<glm::vec2> points;
    for (float offset : GetParam().canvasOffsets)
        points.push_back(at(offset));
    gesture(points);
    EXPECT_EQ(clicksOf(a), GetParam().clicksOnA);
    EXPECT_EQ(clicksOf(b), GetParam().clicksOnB);
}

// The two edge cases straddle A's left edge at -350: -345 is 5 canvas pixels inside and -360 is 10
// outside. In screen pixels the edge is x 95, and the touches land at 97.5 and 90. In the last
// case the finger leaves A and returns, which still clicks, because only the press and release
// points decide.
INSTANTIATE_TEST_SUITE_P(Gestures, UiEventsGestureTest,
                         ::testing::Values(Gesture{"TapOnA", {-250.0f, -250.0f}, 1, 0},
                                           Gesture{"TapJustInsideTheScaledEdge", {-345.0f, -345.0f}, 1, 0},
                                           Gesture{"TapBetweenTheButtons", {0.0f, 0.0f}, 0, 0},
                                           Gesture{"TapJustOutsideTheScaledEdge", {-360.0f, -360.0f}, 0, 0},
                                           Gesture{"PressOnAReleaseOnB", {-250.0f, 250.0f}, 0, 0},
                                           Gesture{"PressOutsideReleaseOnA", {0.0f, -250.0f}, 0, 0},
                                           Gesture{"DragOffAAndRelease", {-250.0f, 0.0f, 0.0f}, 0, 0},
                                           Gesture{"DragOffAAndBackOnto", {-250.0f, 0.0f, -200.0f}, 1, 0}),
                         [](const ::testing::TestParamInfo<Gesture>& info) { return info.param.name; });

// One way to make a button unavailable, applied after the button is built and before it is tapped.
struct Disabling {
    std::string name;
    std::function<void(Button&)> apply;
};

void PrintTo(const Disabling& value, std::ostream* out) {
    *out << value.name;
}

class UiEventsDisabledTest : public UiEventsTest, public ::testing::WithParamInterface<Disabling> {};

TEST_P(UiEventsDisabledTest, ATapOnAnUnavailableButtonDoesNothing) {
    // The panel exists for the case that deactivates the parent; the button itself stays active
    // there.
    SceneObject& panel = world().createObject("Panel");
    Button& button = addButton("A", 0.0f, &panel);
    GetParam().apply(button);
    test_.tap(at(0.0f));
    // One more frame, so that a click delivered late would be counted too.
    test_.step();
    EXPECT_EQ(clicksOf(button), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UiEventsDisabledTest,
    ::testing::Values(Disabling{"ObjectInactive", [](Button& b) { b.object().setActive(false); }},
                      Disabling{"ParentInactive", [](Button& b) { b.object().parent()->setActive(false); }},
                      Disabling{"ButtonDisabled", [](Button& b) { b.setEnabled(false); }},
                      Disabling{"RectDisabled",
                                [](Button& b) { b.object().find<UiRect>()->setEnabled(false); }},
                      Disabling{"NotInteractable", [](Button& b) { b.interactable = false; }}),
    [](const ::testing::TestParamInfo<Disabling>& info) { return info.param.name; });

TEST_F(UiEventsTest, TheButtonLaterInHierarchyOrderTakesTheTap) {
    Button& below = addButton("Below", 0.0f);
    Button& sibling = addButton("Sibling", 50.0f);
    // Below spans -100 to 100 and Sibling -50 to 150, so offset 20 lies in both and only the
    // drawing order decides.
    test_.tap(at(20.0f));
    EXPECT_EQ(clicksOf(below), 0);
    EXPECT_EQ(clicksOf(sibling), 1);

    // Roots draw in creation order, each with its subtree: a child of the first root lies over
    // its parent but under the later root.
    Button& child = addButton("Child", 0.0f, &below.object());
    test_.tap(at(20.0f));
    EXPECT_EQ(clicksOf(child), 0);
    EXPECT_EQ(clicksOf(sibling), 2);
    // Offset -80 is left of Sibling's edge at -50, which leaves Child over Below.
    test_.tap(at(-80.0f));
    EXPECT_EQ(clicksOf(child), 1);
    EXPECT_EQ(clicksOf(below), 0);
}

TEST_F(UiEventsTest, AButtonOnTopBlocksTheOneBelowUnlessItIsInactive) {
    Button& below = addButton("Below", 0.0f);
    Button& cover = addButton("Cover", 0.0f);
    // A button that is not interactable still takes the touch: it gets no click and passes none on
    // to the button below. Deactivating its object takes it out of the hit test altogether.
    cover.interactable = false;
    test_.tap(at(0.0f));
    EXPECT_EQ(clicksOf(below), 0);
    EXPECT_EQ(clicksOf(cover), 0);

    cover.object().setActive(false);
    test_.tap(at(0.0f));
    EXPECT_EQ(clicksOf(below), 1);
}

TEST_F(UiEventsTest, AButtonDestroyedWhileHeldIsNotClicked) {
    Button& doomed = addButton("Doomed", 0.0f);
    test_.touch({Touch{0, at(0.0f), TouchPhase::Began}});
    world().destroy(doomed.object());
    // The finger stays down for a frame after the destruction, so the held press has to survive
    // its button being gone.
    test_.touch({Touch{0, at(0.0f), TouchPhase::Stationary}});
    // It may well take the freed button's memory; the press must still not count for it.
    Button& replacement = addButton("Replacement", 0.0f);
    // Released at the very spot of the press, where the replacement now lies. It was not there
    // when the finger went down, so a match by position or by bare address would wrongly click it.
    test_.touch({Touch{0, at(0.0f), TouchPhase::Ended}});
    EXPECT_EQ(clicksOf(replacement), 0);
}

// What to add to a plain rect, and whether the pointer then counts as being over UI.
struct OverCase {
    std::string name;
    std::function<void(SceneObject&)> dress;
    bool over;
};

void PrintTo(const OverCase& value, std::ostream* out) {
    *out << value.name;
}

class UiEventsPointerOverTest : public UiEventsTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(UiEventsPointerOverTest, RaycastTargetsAreImagesButtonsAndSliders) {
    SceneObject& object = world().createObject("Widget");
    object.addComponent<UiRect>()->size = {200.0f, 200.0f};
    GetParam().dress(object);
    // The rect reaches to 100, so 90 is inside and 110 outside. The outside point must miss for
    // every case, including the widgets that are targets.
    EXPECT_EQ(world().ui().pointerOverUi(at(90.0f)), GetParam().over);
    EXPECT_FALSE(world().ui().pointerOverUi(at(110.0f)));
    std::vector<engine::Ref<UiRect>> hits;
    world().ui().raycastAll(at(90.0f), hits);
    EXPECT_EQ(hits.size(), GetParam().over ? 1u : 0u) << "the list and the yes-or-no answer agree";
}

TEST_F(UiEventsTest, ARaycastListsEveryTargetUnderThePointTopmostFirstAndReusesItsList) {
    Button& below = addButton("Below", 0.0f);
    // A child of Below with the same rect, so both are hit at the centre and the child, drawn
    // later, comes first.
    SceneObject& cover = world().createObject("Cover", &below.object());
    cover.addComponent<UiRect>()->size = {200.0f, 200.0f};
    cover.addComponent<engine::Image>();
    // Spans offsets 300 to 500, away from both points tested, so it must not be listed.
    addButton("Aside", 400.0f);

    // Starts the list with an unrelated entry. Its object has only a rect, which is no raycast
    // target, so it can appear afterwards only if the list was not emptied.
    std::vector<engine::Ref<UiRect>> hits{
        engine::Ref<UiRect>(world().createObject("Stale").addComponent<UiRect>())};
    world().ui().raycastAll(at(0.0f), hits);
    ASSERT_EQ(hits.size(), 2u) << "the list is emptied first";
    EXPECT_EQ(&hits[0]->object(), &cover);
    EXPECT_EQ(&hits[1]->object(), &below.object());
    world().ui().raycastAll(at(-300.0f), hits);
    EXPECT_TRUE(hits.empty());
}

// A rect alone or with text lets touches through; an image, button or slider stops them, but only
// while the component is enabled and its object active.
INSTANTIATE_TEST_SUITE_P(
    Widgets, UiEventsPointerOverTest,
    ::testing::Values(OverCase{"Image", [](SceneObject& o) { o.addComponent<engine::Image>(); }, true},
                      OverCase{"Button", [](SceneObject& o) { o.addComponent<Button>(); }, true},
                      OverCase{"Slider", [](SceneObject& o) { o.addComponent<engine::Slider>(); }, true},
                      OverCase{"TextOnly", [](SceneObject& o) { o.addComponent<engine::Text>(); }, false},
                      OverCase{"RectOnly", [](SceneObject&) {}, false},
                      OverCase{"ImageDisabled",
                               [](SceneObject& o) { o.addComponent<engine::Image>()->setEnabled(false); },
                               false},
                      OverCase{"InactiveObject",
                               [](SceneObject& o) {
                                   o.addComponent<engine::Image>();
                                   o.setActive(false);
                               },
                               false}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return info.param.name; });

} // namespace
