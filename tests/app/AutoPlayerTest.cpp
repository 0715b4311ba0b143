/*
 * Lets the automatic player play real levels and checks its progress, its choice of mode and skin,
 * and its failure messages. In each frame the player is asked for touches, these are set as the
 * input, and the world steps once, so the player acts through the same input as a finger. Tests
 * prepare the store before starting the scene and creating the player, then compare the outcome
 * with the game's own counters. The first three levels hold 1, 2 and 3 characters, which is where
 * the sums of six come from.
 */
#include "app/AutoPlayer.h"
#include "engine/Audio.h"
#include "engine/SceneObject.h"
#include "engine/animation/AnimationController.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"
#include "selection/gunselection.h"
#include "selection/modeselection.h"
#include "support/SceneTaps.h"
#include "support/WeaponFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace {

using testing_support::WeaponFixture;

class AutoPlayerTest : public ::testing::Test, protected WeaponFixture {
protected:
    // Runs the world fed by the player until it is done or `seconds` of game time pass.
    void play(app::AutoPlayer& player, float seconds) {
        // Time is counted in frames of a sixtieth of a second, so 60 seconds are at most 3600
        // steps. The touches must be set before the step that is to read them.
        for (long frame = 0; frame < long(seconds * 60.0f) && !player.done(); ++frame) {
            world().input().setTouches(player.frameTouches(frame, {}, world().input().screenSize()));
            game.test().step();
        }
    }
};

TEST_F(AutoPlayerTest, PlaysLevelsThroughTheirWinPanelsAndStopsAfterTheCountAskedFor) {
    game.startGameScene();
    app::AutoPlayer player(world(), 3);
    play(player, 60.0f);
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.failed()) << player.failure();
    // Both numbers move by one for each level won: the number shown goes from 1 to 4 and the index
    // from 0 to 3.
    EXPECT_EQ(game::GlobalThread::LevelIndexToShow(), 4);
    EXPECT_EQ(game::GlobalThread::LevelIndex(), 3);
    EXPECT_EQ(game::GlobalThread::KilledRagDolls(), 1 + 2 + 3) << "every character of the three levels";
    EXPECT_EQ(player.levelsWon(), 3);
    EXPECT_GE(player.shots(), 1 + 2 + 3) << "a shot at least for every character";
}

TEST_F(AutoPlayerTest, HoldsBackTheLiveTouchesUntilDoneAndLetsThemThroughAfter) {
    game.startGameScene();
    app::AutoPlayer player(world(), 1);
    const engine::Touch live{7, {10.0f, 20.0f}, engine::TouchPhase::Began};
    const glm::vec2 screen = world().input().screenSize();
    // An empty result passes as well. What matters is that the live finger 7 is not let through
    // while the player is at work.
    for (const engine::Touch& fed : player.frameTouches(0, {&live, 1}, screen))
        EXPECT_NE(fed.fingerId, live.fingerId);
    play(player, 60.0f);
    ASSERT_TRUE(player.finished());
    auto passed = player.frameTouches(1, {&live, 1}, screen);
    if (!passed.empty() && passed[0].fingerId != live.fingerId) // the finger of its last tap lifts first
        passed = player.frameTouches(2, {&live, 1}, screen);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].fingerId, 7);
}

TEST_F(AutoPlayerTest, TapsTheContinueButtonWhenTheWinPanelWaitsForIt) {
    game.startGameScene();
    game.waitForCharacterList();
    // Switches the button on by hand without a win, so the level can end quickly only if the
    // player finds and taps it.
    game.levelManager()._uiManager->WinPanelBtn->setActive(true);
    app::AutoPlayer player(world(), 1);
    play(player, 0.2f);
    EXPECT_TRUE(player.finished()) << "the continue button ends the level";
}

// Levels won count from the stored level number as the game repairs it, whatever a damaged store held.
TEST_F(AutoPlayerTest, ALevelNumberStoredOutOfRangeCountsNoLevelWonAndTheLargestCountIsNotFinished) {
    for (int stored : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        // The damaged number is stored before the player is created, so the player meets it as its
        // starting point. Used raw, the smallest int could not even be subtracted from 1 without
        // overflowing.
        world().store().write(game::keys::LevelIndexToShow.name, stored);
        app::AutoPlayer player(world(), std::numeric_limits<int>::max());
        game::GlobalThread::LevelIndexToShow(); // the game's first read repairs it
        EXPECT_EQ(player.levelsWon(), 0) << stored;
        EXPECT_FALSE(player.finished()) << stored;
    }
}

TEST_F(AutoPlayerTest, PicksAnOpenModeOnTheModePanelAndWinsWithIt) {
    world().store().write("bowUnlock", 1);
    game.startGameScene();
    // The second number is the mode to pick. It has to be unlocked in the store first, as a locked
    // one makes the player fail.
    app::AutoPlayer player(world(), 2, 2);
    play(player, 60.0f);
    EXPECT_TRUE(player.finished()) << player.failure();
    EXPECT_EQ(game::modeselection::modeselectionno(), 2);
    EXPECT_TRUE(game.levelManager().modeSelection[2]->activeSelf());
    EXPECT_FALSE(game.levelManager().modeSelection[0]->activeSelf());
}

// The skin is picked in the store, which closes again; the M416's own shot animation then plays.
TEST_F(AutoPlayerTest, PicksAnOpenSkinInTheStoreAndFiresIt) {
    world().store().write("thirdgunUnlock", 1);
    game.startGameScene();
    // No mode is asked for here, just skin 3.
    app::AutoPlayer player(world(), 1, std::nullopt, 3);
    auto& rig = *testing_support::sceneObject(world(), "Gun Rig").find<game::gunselection>();
    bool m416Fired = false;
    // Runs its own loop of at most 1200 frames, or 20 seconds, because the animation has to be
    // looked at after every step. The result is kept once true, since the animation need not still
    // be enabled when the level ends.
    for (long frame = 0; frame < 60 * 20 && !player.done(); ++frame) {
        world().input().setTouches(player.frameTouches(frame, {}, world().input().screenSize()));
        game.test().step();
        m416Fired = m416Fired || (rig.gunAnims[3] && rig.gunAnims[3]->enabled());
    }
    EXPECT_TRUE(player.finished()) << player.failure();
    EXPECT_EQ(game::gunselection::characterSkin(), 3);
    EXPECT_TRUE(m416Fired);
}

TEST_F(AutoPlayerTest, ALockedPickFailsNamingItAndChangesNothing) {
    struct Pick {
        std::optional<int> mode, skin;
        const char* failure;
    };
    // Nothing is unlocked in this test, so both picks are refused. The scene is started anew for
    // each, and the stored mode and skin must still be 0 afterwards.
    for (const Pick& pick : {Pick{6, std::nullopt, "autoplay: mode 6 is locked"},
                             Pick{std::nullopt, 1, "autoplay: skin 1 is locked"}}) {
        game.startGameScene();
        app::AutoPlayer player(world(), 1, pick.mode, pick.skin);
        play(player, 10.0f);
        ASSERT_TRUE(player.failed());
        EXPECT_EQ(player.failure(), pick.failure);
        EXPECT_EQ(game::modeselection::modeselectionno(), 0);
        EXPECT_EQ(game::gunselection::characterSkin(), 0);
    }
}

TEST_F(AutoPlayerTest, ALevelNotWonInAMinuteFailsNamingIt) {
    game.startGameScene();
    app::AutoPlayer player(world(), 1);
    root("Guns")->setActive(false); // nothing fires, so the level cannot be won
    // Two seconds more than the minute the player allows for a level, so the failure comes before
    // the frames run out.
    play(player, 62.0f);
    ASSERT_TRUE(player.failed());
    EXPECT_NE(player.failure().find("level 1"), std::string::npos) << player.failure();
}

// The base is already a GoogleTest fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class SoundSettingPlayTest : public AutoPlayerTest, public ::testing::WithParamInterface<int> {};

// The stored setting is all a sound answers to: with it off nothing that two levels played through
// make is heard (the mode panel's clicks, the shots, impacts and knock-outs, the win), with it on
// all of it is.
TEST_P(SoundSettingPlayTest, EverySoundOfALevelPlayedThroughFollowsTheSetting) {
    const bool soundOn = GetParam() == 1;
    world().store().write("bowUnlock", 1);
    world().store().write("isSoundon", GetParam());
    // Recording starts before the scene does, so sounds from its first frames are included.
    world().audio().keepPlays(true);
    game.startGameScene();
    app::AutoPlayer player(world(), 2, 2);
    play(player, 60.0f);
    ASSERT_TRUE(player.finished()) << player.failure();
    // Clips that were started and clips that could be heard are collected separately, because with
    // the setting off sounds are still started.
    std::set<std::string> played, heard;
    for (const engine::Audio::Play& sound : world().audio().plays()) {
        played.insert(sound.start.clip);
        if (sound.audible())
            heard.insert(sound.start.clip);
    }
    // Without this check the comparison below would also pass if nothing had played at all.
    EXPECT_THAT(played, ::testing::IsSupersetOf({"click", "bow", "impact_body", "win", "backgroundmusic"}))
        << "a click, the shot, a hit, the win and the level's music played";
    EXPECT_EQ(heard, soundOn ? played : std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Setting, SoundSettingPlayTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "SoundOn" : "SoundOff"; });

// The drags flag marks modes that win by dropping characters. Those leave the hit counter at 0, so
// the test must expect a different count for them.
struct ModeCase {
    const char* name;
    int mode;
    bool drags;
};

class AutoPlayerModeTest : public AutoPlayerTest, public ::testing::WithParamInterface<ModeCase> {};

// Every mode, unlocked and stored as selected, wins three levels: the weapons by shots at heads,
// the web shooter and the rope by characters dragged up and dropped.
TEST_P(AutoPlayerModeTest, WinsThreeLevelsInTheSelectedMode) {
    // All of this is stored before the scene starts, so that the selected mode is already open
    // when the level is built.
    for (const char* unlock : {"cannonUnlock", "bowUnlock", "SlingShotUnlock", "shurikenUnlock", "SpiderWeb",
                               "knifeUnlock", "rope"})
        game.store().write(unlock, 1);
    game.store().write("LevelIndex_toshow", 400);
    game.store().write("modeNumer", 1);
    game.store().write("modeselectionno", GetParam().mode);
    game.startGameScene();
    // No mode is given, so the player has to win with the stored one and leave it unchanged, which
    // the check of the stored number confirms.
    app::AutoPlayer player(world(), 3);
    play(player, 60.0f);
    EXPECT_TRUE(player.finished()) << player.failure();
    EXPECT_EQ(game.store().read("modeselectionno", -1), GetParam().mode);
    int hits = game::GlobalThread::KilledRagDolls();
    if (GetParam().drags)
        EXPECT_EQ(hits, 0) << "drops, not hits, knocked the characters out";
    else
        EXPECT_GE(hits, 1 + 2 + 3) << "a shot that misses may still knock out the third level's dummy";
    int knockedOut = 0;
    // Counts knock-outs level by level, whatever caused them, so the total of 6 holds for shooting
    // and dragging modes alike, unlike the hit counter above.
    for (const app::AutoPlayer::LevelPlayed& level : player.levelsPlayed())
        knockedOut += level.knockouts;
    EXPECT_EQ(knockedOut, 1 + 2 + 3) << "each level's characters, counted as they leave its list";
}

// The names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Modes, AutoPlayerModeTest,
                         ::testing::Values(ModeCase{"Guns", 0, false}, ModeCase{"Cannon", 1, false},
                                           ModeCase{"Bow", 2, false}, ModeCase{"Slingshot", 3, false},
                                           ModeCase{"Shuriken", 4, false}, ModeCase{"WebShooter", 5, true},
                                           ModeCase{"Knife", 6, false}, ModeCase{"Rope", 7, true}),
                         [](const auto& info) { return info.param.name; });

} // namespace
