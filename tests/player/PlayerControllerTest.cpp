/*
 * Feeds scripted touches to the player's controller in a running level and checks the shots,
 * sounds, aim and arm movement that follow. A test starts the level through the shared fixture,
 * sends touches one frame at a time, then reads the controller, the aim pointer or the list of
 * projectiles. The filter cases need a press, an optional slide and a lift, because the place of
 * the lift decides whether a shot is fired. A skin other than the default one is chosen before the
 * level starts.
 */
#include "engine/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game_core/GlobalThread.h"
#include "ragdoll/animatorIl.h"
#include "support/WeaponFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::Touch;
using engine::TouchPhase;
using testing_support::WeaponFixture;

class PlayerControllerTest : public ::testing::Test, protected WeaponFixture {
protected:
    // A button-like image on the canvas, centred at `centre` of the 1080 x 1920 screen.
    engine::SceneObject& addImage(glm::vec2 centre) {
        engine::SceneObject& image = world().createObject("Test Button", root("Canvas"));
        auto* rect = image.addComponent<engine::UiRect>();
        // The rectangle's position counts from the middle of the screen, so half of 1080 x 1920 is
        // taken off: a centre of (200, 1700) becomes (-340, 740), and the image covers x 100 to
        // 300 and y 1600 to 1800.
        rect->anchoredPosition = centre - glm::vec2(540.0f, 960.0f);
        rect->size = {200.0f, 200.0f};
        image.addComponent<engine::Image>();
        return image;
    }
};

TEST_F(PlayerControllerTest, ATapAtAHeadFiresAShotThatKnocksTheCharacterOutAndCompletesTheLevel) {
    world().audio().keepPlays(true);
    start();
    glm::vec2 head = headOnScreen();
    tap(head);
    ASSERT_EQ(projectiles().size(), 1u) << "the pistol fires one bullet";
    EXPECT_TRUE(controller().muzzle->activeSelf()) << "the muzzle flash shows at the shot";
    EXPECT_TRUE(controller().Punchanimator->enabled()) << "the firing animation plays";
    EXPECT_EQ(oneShotsPlayed(), std::vector<std::string>{"pistol"});
    EXPECT_NEAR(glm::distance(controller().dirtpos, game.levelManager().Pointer->pose.position()), 0.0f,
                1e-4f);
    game.test().stepSeconds(0.5f);
    EXPECT_TRUE(game.levelManager().RagDollsData->empty()) << "the bullet reached the head";
    EXPECT_EQ(game::GlobalThread::KilledRagDolls(), 1);
    EXPECT_EQ(game::GlobalThread::LevelIndex(), 1) << "the level completed";
    EXPECT_FALSE(controller().muzzle->activeSelf()) << "the flash switches itself off";
}

TEST_F(PlayerControllerTest, TheLookAtFollowsTheCharacterUnderTheFinger) {
    start();
    controller().layermask1 = engine::allLayers;
    glm::vec2 head = headOnScreen();
    game.test().touch({{0, head, TouchPhase::Began}});
    ASSERT_TRUE(controller().IK_Anim);
    EXPECT_TRUE(controller().IK_Anim->isActiveIk);
}

struct FilterCase {
    const char* name;
    std::vector<Touch> touches; // the touches of the press; the release lifts the first, the others rest
    bool fires;
    std::optional<glm::vec2> slideTo = std::nullopt; // where the first finger slides before it lifts
};

// Only the parameter interface is added here, since the fixture already brings in the test base
// class; TestWithParam would add that base a second time.
class InputFilterTest : public PlayerControllerTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InputFilterTest, RefusedTouchesFireNothing) {
    start();
    addImage({200.0f, 1700.0f});
    std::vector<Touch> press = GetParam().touches;
    game.test().touch(press);
    std::vector<Touch> release = press;
    // The lift starts as a copy of the press with each finger at rest; then only the first
    // finger's phase changes, so a second finger stays down while the first one lifts.
    for (Touch& touch : release)
        touch.phase = TouchPhase::Stationary;
    if (GetParam().slideTo) {
        // The slide replaces the first touch but keeps its finger id, and the later change to
        // Ended alters the phase only, so the finger lifts at the place it slid to.
        release.front() = {release.front().fingerId, *GetParam().slideTo, TouchPhase::Moved};
        game.test().touch(release);
    }
    release.front().phase = TouchPhase::Ended;
    game.test().touch(release);
    world().input().setTouches({});
    game.test().step();
    EXPECT_EQ(projectiles().size(), GetParam().fires ? 1u : 0u);
}

// The bottom eighth of the 1920 pixel screen ends at 240, and the two cases beside it press at
// 238.08 and 241.92. The point (200, 1700) is the middle of the added image, while (540, 1100) is
// clear of it.
INSTANTIATE_TEST_SUITE_P(
    Touches, InputFilterTest,
    ::testing::Values(
        FilterCase{"PlayArea", {{0, {540.0f, 1100.0f}, TouchPhase::Began}}, true},
        FilterCase{"OverAButton", {{0, {200.0f, 1700.0f}, TouchPhase::Began}}, false},
        FilterCase{
            "SecondFingerRestingOnAButton",
            {{0, {540.0f, 1100.0f}, TouchPhase::Began}, {1, {200.0f, 1700.0f}, TouchPhase::Stationary}},
            false},
        FilterCase{"JustBelowTheBottomEighth", {{0, {540.0f, 0.124f * 1920.0f}, TouchPhase::Began}}, false},
        FilterCase{"JustAboveTheBottomEighth", {{0, {540.0f, 0.126f * 1920.0f}, TouchPhase::Began}}, true},
        FilterCase{"TwoFingersOnThePlayArea",
                   {{0, {540.0f, 1100.0f}, TouchPhase::Began}, {1, {700.0f, 1200.0f}, TouchPhase::Began}},
                   true},
        // Where the finger is when it lifts decides, not where it went down.
        FilterCase{"SlidFromAButtonOntoThePlayArea",
                   {{0, {200.0f, 1700.0f}, TouchPhase::Began}},
                   true,
                   glm::vec2{540.0f, 1100.0f}},
        FilterCase{"SlidFromThePlayAreaOntoAButton",
                   {{0, {540.0f, 1100.0f}, TouchPhase::Began}},
                   false,
                   glm::vec2{200.0f, 1700.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControllerTest, TheBottomStripResetsTheArm) {
    start();
    controller().istap = true;
    game.test().touch({{0, {540.0f, 100.0f}, TouchPhase::Began}});
    EXPECT_FALSE(controller().istap);
    EXPECT_TRUE(controller().IsScalingUp);
    EXPECT_FALSE(controller().canFire);
}

TEST_F(PlayerControllerTest, TwoFingersDoNotMoveTheAim) {
    start();
    glm::vec2 head = headOnScreen();
    glm::vec3 aim = game.levelManager().Pointer->pose.position();
    game.test().touch({{0, head, TouchPhase::Began}, {1, {900.0f, 600.0f}, TouchPhase::Began}});
    EXPECT_EQ(game.levelManager().Pointer->pose.position(), aim);
    // The first finger stays on the same point and only the second one is gone, so the change of
    // aim must come from the number of touches.
    game.test().touch({{0, head, TouchPhase::Moved}});
    EXPECT_NE(game.levelManager().Pointer->pose.position(), aim) << "one finger aims again";
}

TEST_F(PlayerControllerTest, TheFirstHalfSecondOfALevelNeitherAimsNorFires) {
    game.startGameScene();
    glm::vec3 aim = game.levelManager().Pointer->pose.position();
    tap(playPoint);
    EXPECT_EQ(game.levelManager().Pointer->pose.position(), aim);
    EXPECT_TRUE(projectiles().empty());
    // The same tap is repeated once half a second has passed, so time alone separates the refused
    // tap from the one that fires.
    game.test().stepSeconds(0.5f);
    tap(playPoint);
    EXPECT_EQ(projectiles().size(), 1u);
}

TEST_F(PlayerControllerTest, ReleasedOverAButtonTheAutomaticSkinsStopTheirLoopAndAnimation) {
    selectSkin(3);
    start();
    controller().m4sound->setActive(true);
    controller().aksound->setActive(true);
    engine::SceneObject& button = addImage(playPoint);
    (void)button;
    tap(playPoint);
    EXPECT_FALSE(controller().m4sound->activeSelf());
    EXPECT_FALSE(controller().aksound->activeSelf());
    EXPECT_TRUE(projectiles().empty());
}

TEST_F(PlayerControllerTest, TheArmGrowsToItsMaximumAndShrinksBackWhenAHitRetractsIt) {
    start();
    game::PlayerController& arm = controller();
    float shortest = arm.minlengthofPunch;
    arm.istap = true;
    game.test().step(3);
    float grown = arm.Punchpos->pose.localScale().z;
    EXPECT_NEAR(grown, shortest + 3 * arm.PunchSpeed, 1e-5f);
    arm.IsScalingUp = false; // a hit retracts the arm
    game.test().step();
    EXPECT_NEAR(arm.Punchpos->pose.localScale().z, grown - arm.PunchSpeed, 1e-5f);
    // Three steps out and one back leave two steps to go, so ten frames are more than enough; the
    // exact comparison holds because the arm ends on its minimum, not merely near it.
    game.test().step(10);
    EXPECT_EQ(arm.Punchpos->pose.localScale().z, shortest);
    EXPECT_FALSE(arm.istap);
    EXPECT_TRUE(arm.IsScalingUp);
    arm.istap = true;
    // These 40 frames must cover the way out and the way back, so a slower PunchSpeed or a longer
    // maximum may need more of them.
    game.test().step(40);
    EXPECT_EQ(arm.Punchpos->pose.localScale().z, shortest) << "it grew to the maximum and came back";
    EXPECT_FALSE(arm.istap);
}

TEST_F(PlayerControllerTest, TheSecondArmWaitsAfterAShotAndHandlesNoReleaseMeanwhile) {
    start();
    game::PlayerController& arm = controller();
    arm.isSecondArm = true;
    arm.delayInSecondArmstart = 0.1f;
    tap(playPoint);
    // Recording starts only after the first tap, so that the sound of its shot stays out of the
    // list that must be empty below.
    world().audio().keepPlays(true);
    arm.istap = true;
    float length = arm.Punchpos->pose.localScale().z;
    // Two fingers, so the aim leaves the arm's cycle running; the primary one lifts in the wait.
    game.test().touch({{0, playPoint, TouchPhase::Began}, {1, {700.0f, 1200.0f}, TouchPhase::Began}});
    game.test().touch({{0, playPoint, TouchPhase::Ended}, {1, {700.0f, 1200.0f}, TouchPhase::Stationary}});
    world().input().setTouches({});
    EXPECT_EQ(arm.Punchpos->pose.localScale().z, length) << "the arm waits";
    EXPECT_TRUE(oneShotsPlayed().empty()) << "no release is handled during the wait";
    game.test().stepSeconds(0.1f);
    EXPECT_GT(arm.Punchpos->pose.localScale().z, length);
}

} // namespace
