/*
 * Tests the settings panel and the other parts of the game canvas around it, mostly by tapping
 * objects at their screen centres and reading which scene objects end up active. Objects are
 * looked up by path on each use, so the helpers keep working after a level load has replaced the
 * scene. Stored values and level numbers are written before startGameScene when a test needs the
 * scene to come up with them. Raw touches are used where the press and the release must be seen
 * apart.
 */
#include "engine/Audio.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"
#include "player/PlayerController.h"
#include "support/GameWorld.h"
#include "support/SceneTaps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::GlobalThread;
using testing_support::GameWorld;

constexpr const char* settingsPath = "Canvas/Settings Panel";

// The settings panel, the onboarding hints and the frame-rate readout of the real game scene.
class SettingsTest : public ::testing::Test {
protected:
    engine::SceneObject& object(const std::string& path) {
        return testing_support::sceneObject(game.world(), path);
    }
    void tap(engine::SceneObject& target) {
        game.test().tap(testing_support::screenCentre(game.world(), target));
    }
    void tap(const std::string& path) { tap(object(path)); }
    void openSettings() { tap("Canvas/Gameplay/Settings Button"); }
    // Each toggle has separate On and Off children, so tests ask for both: one being shown does
    // not prove that the other is hidden.
    bool on(const std::string& toggle) {
        return object(std::string(settingsPath) + "/Card/" + toggle + "/On").activeSelf();
    }
    bool off(const std::string& toggle) {
        return object(std::string(settingsPath) + "/Card/" + toggle + "/Off").activeSelf();
    }
    float volume() { return game.world().audio().masterVolume(); }

    GameWorld game;
};

TEST_F(SettingsTest, TheTogglesPersistAcrossRestartsAndTheMasterVolumeFollowsTheSound) {
    game.startGameScene();
    openSettings();
    ASSERT_TRUE(object(settingsPath).activeSelf());
    EXPECT_TRUE(on("Sound") && !off("Sound") && on("Vibration"));

    tap(std::string(settingsPath) + "/Card/Sound");
    EXPECT_TRUE(off("Sound") && !on("Sound"));
    EXPECT_EQ(volume(), 0.0f) << "at once";
    tap(std::string(settingsPath) + "/Card/Vibration");
    EXPECT_EQ(GlobalThread::IsSoundOn(), 0);
    EXPECT_EQ(GlobalThread::IsVibrationOn(), 0);
    // The panel's switch and this stored key are separate: the switch now reads 0 while the key
    // still holds 1. The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(game.store().read("Vibration", -1), 1) << "the vibration manager's own gate is left alone";

    // Starting the scene again stands for a restart, so what follows can only come from stored
    // state.
    game.startGameScene();
    EXPECT_EQ(volume(), 0.0f) << "the next level start keeps the sound off";
    openSettings();
    EXPECT_TRUE(off("Sound") && off("Vibration")) << "the panel reopens as stored";
    tap(std::string(settingsPath) + "/Card/Sound");
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_EQ(GlobalThread::IsSoundOn(), 1);
}

TEST_F(SettingsTest, ClosingRestartsTheLevelWithTheSameNumbers) {
    // The two numbers differ, so a restart that mixed them up, or advanced either one, would show
    // in the checks below.
    GlobalThread::LevelIndex(1);
    GlobalThread::LevelIndexToShow(7);
    game.startGameScene();
    const int loads = game.world().sceneLoadCount();
    openSettings();
    tap(std::string(settingsPath) + "/Card/Close");
    game.test().step();
    EXPECT_EQ(game.world().sceneLoadCount(), loads + 1);
    EXPECT_FALSE(object(settingsPath).activeSelf());
    EXPECT_EQ(GlobalThread::LevelIndex(), 1);
    EXPECT_EQ(GlobalThread::LevelIndexToShow(), 7);
    EXPECT_EQ(game.uiManager().Levelno->text, "LEVEl 7");
}

TEST_F(SettingsTest, ThePrivacyLinkAsksTheBrowserForTheDeploymentsAddress) {
    game.startGameScene();
    openSettings();
    tap(std::string(settingsPath) + "/Card/Privacy");
    auto calls = game.services().browserCalls().callsNamed("openPage");
    // Stops the test before calls[0] is read from an empty list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["address"], game.services().settings().privacyPolicyUrl);
    EXPECT_EQ(calls[0]["opened"], false) << "a headless run only records the request";
}

TEST_F(SettingsTest, TheTapAHeadHintHidesOnTheFirstPress) {
    game.startGameScene();
    engine::SceneObject& hint = object("Canvas/Level 1 Onboarding");
    ASSERT_TRUE(hint.activeSelf());
    // Thirty frames without a touch show that the hint does not go away by itself in that time.
    game.test().step(30);
    EXPECT_TRUE(hint.activeSelf());
    // Only the press is sent, with no release, so the hint has to vanish on touch down.
    game.test().touch({{0, {540, 1100}, engine::TouchPhase::Began}});
    EXPECT_FALSE(hint.activeSelf());
}

// The web shooter and the rope lift and drop instead of aiming: their hints say so, the others aim.
TEST_F(SettingsTest, TheHintsSpeakOfTheSelectedModesWayToKnockOut) {
    struct Case {
        int mode;
        int levelIndex;
        const char* path;
        const char* text;
    };
    // Level index 0 shows the first hint, 1 the second and 4 the general one. Modes 5 and 7 get
    // the lifting texts and the other modes listed get the aiming ones.
    for (const Case& c : {Case{0, 0, "Canvas/Level 1 Onboarding", "Tap a head to knock it out"},
                          Case{5, 0, "Canvas/Level 1 Onboarding", "Drag someone up and let go"},
                          Case{7, 0, "Canvas/Level 1 Onboarding", "Drag someone up and let go"},
                          Case{6, 1, "Canvas/Level 2 Onboarding/Leg", "AIM AT A LEG"},
                          Case{7, 1, "Canvas/Level 2 Onboarding/Leg", "PRESS ON SOMEONE"},
                          Case{1, 4, "Canvas/All Levels Onboarding", "Aim and release to fire"},
                          Case{5, 4, "Canvas/All Levels Onboarding", "Lift and drop to knock out"}}) {
        // The unlocks, the mode and the level are all stored before the scene starts, so that its
        // hints are set up for this case.
        for (const char* unlock : {"cannonUnlock", "SpiderWeb", "knifeUnlock", "rope"})
            game.store().write(unlock, 1);
        game.store().write("modeNumer", 1);
        game.store().write("modeselectionno", c.mode);
        GlobalThread::LevelIndex(c.levelIndex);
        game.startGameScene();
        engine::SceneObject& hint = object(c.path);
        // Leg sits under the Level 2 Onboarding object, so its own active flag would not prove
        // that it is visible; its parents must be active too.
        EXPECT_TRUE(hint.activeInHierarchy()) << c.path;
        EXPECT_EQ(hint.find<engine::Text>()->text, c.text) << "mode " << c.mode;
    }
}

// Press and release three times: hidden while down, the stomach after the first release, the head
// after the second, nothing after the third.
TEST_F(SettingsTest, TheHitWhereHintStepsOverThreeReleases) {
    GlobalThread::LevelIndex(1);
    game.startGameScene();
    // Joins the names of all active hints, so two shown at once would read as "LegStomach" and
    // fail, and an empty string means none is shown.
    auto shown = [&] {
        std::string hints;
        for (const char* hint : {"Leg", "Stomach", "Head"})
            if (object(std::string("Canvas/Level 2 Onboarding/") + hint).activeSelf())
                hints += hint;
        return hints;
    };
    EXPECT_EQ(shown(), "Leg");
    std::vector<std::string> seen;
    // Each round records two entries, one while the finger is down and one a frame after it lifts,
    // giving six in all. The first round yields "" and "Stomach", the second "" and "Head", the
    // third "" twice.
    for (int release = 0; release < 3; ++release) {
        game.test().touch({{0, {540, 1100}, engine::TouchPhase::Began}});
        seen.push_back(shown());
        game.test().touch({{0, {540, 1100}, engine::TouchPhase::Ended}});
        // The ended touch is cleared before the extra frame, so that frame runs with no finger on
        // the screen.
        game.world().input().setTouches({});
        game.test().step();
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "Stomach", "", "Head", "", ""}));
}

// A developer's readout, off in the shipped scene.
TEST_F(SettingsTest, TheFrameRateReadsHighAtFirstAndSettlesNearSixtyWithinASecond) {
    game.startGameScene();
    object("Canvas/Gameplay/Frame Rate").setActive(true);
    game.test().step();
    // rfind with position 0 tests for a prefix only. "FPS: " is five characters long, so the
    // number starts at index 5, and stoi drops any fraction.
    auto rate = [&] {
        const std::string text = object("Canvas/Gameplay/Frame Rate").find<engine::Text>()->text;
        EXPECT_EQ(text.rfind("FPS: ", 0), 0u) << text;
        return std::stoi(text.substr(5));
    };
    // Above 300 means a smoothed duration under about 3.3 ms, far below the 16.7 ms of a 60 Hz
    // frame. As the average rises towards the real duration the rate falls towards 60 from above,
    // hence the range of 60 to 62 after a second.
    EXPECT_GT(rate(), 300) << "the smoothed duration starts at 0";
    game.test().stepSeconds(1.0f);
    EXPECT_GE(rate(), 60);
    EXPECT_LE(rate(), 62);
}

TEST_F(SettingsTest, TheSecondArmOnRewardShowsTheSecondArmController) {
    game.startGameScene();
    engine::SceneObject& arm = *game.uiManager().SecondArm;
    EXPECT_FALSE(arm.activeSelf());
    game.uiManager().SecondArmOnReward();
    EXPECT_TRUE(arm.activeSelf());
    EXPECT_TRUE(arm.find<game::PlayerController>()->isSecondArm);
}

} // namespace
