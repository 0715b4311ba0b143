#include "app/AutoPlayer.h"
#include "game_flow/GlobalThread.h"
#include "game_flow/UIManager.h"
#include "support/WeaponFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using testing_support::WeaponFixture;

class AutoPlayerTest : public ::testing::Test, protected WeaponFixture {
protected:
    // Runs the world fed by the player until it is done or `seconds` of game time pass.
    void play(app::AutoPlayer& player, float seconds) {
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
    EXPECT_EQ(game::GlobalThread::LevelIndexToShow(), 4);
    EXPECT_EQ(game::GlobalThread::LevelIndex(), 0) << "three templates, so the index wrapped";
    EXPECT_EQ(game::GlobalThread::KilledRagDolls(), 1 + 2 + 3) << "every character of the three levels";
    EXPECT_EQ(player.levelsWon(), 3);
    EXPECT_GE(player.shots(), 1 + 2 + 3) << "a shot at least for every character";
}

// With the web shooter or the rope it presses on the body, drags it up and lets go.
TEST_F(AutoPlayerTest, DragsCharactersUpAndDropsThemWithTheDragModes) {
    for (const char* mode : {"Web Shooter", "Rope"}) {
        start(mode);
        app::AutoPlayer player(world(), 1);
        int levelShown = game::GlobalThread::LevelIndexToShow();
        play(player, 10.0f);
        EXPECT_TRUE(player.finished()) << mode << ": " << player.failure();
        EXPECT_EQ(game::GlobalThread::LevelIndexToShow(), levelShown + 1) << mode;
        EXPECT_EQ(game::GlobalThread::KilledRagDolls(), 0) << mode << ": drops, not hits, knocked them out";
    }
}

TEST_F(AutoPlayerTest, HoldsBackTheLiveTouchesUntilDoneAndLetsThemThroughAfter) {
    game.startGameScene();
    app::AutoPlayer player(world(), 1);
    const engine::Touch live{7, {10.0f, 20.0f}, engine::TouchPhase::Began};
    const glm::vec2 screen = world().input().screenSize();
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
    game.levelManager()._uiManager->WinPanelBtn->setActive(true);
    app::AutoPlayer player(world(), 1);
    play(player, 0.2f);
    EXPECT_TRUE(player.finished()) << "the continue button ends the level";
}

// Levels won count from the stored level number as the game repairs it, whatever a damaged store held.
TEST_F(AutoPlayerTest, ALevelNumberStoredOutOfRangeCountsNoLevelWonAndTheLargestCountIsNotFinished) {
    for (int stored : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        world().store().write(game::keys::LevelIndexToShow.name, stored);
        app::AutoPlayer player(world(), std::numeric_limits<int>::max());
        game::GlobalThread::LevelIndexToShow(); // the game's first read repairs it
        EXPECT_EQ(player.levelsWon(), 0) << stored;
        EXPECT_FALSE(player.finished()) << stored;
    }
}

TEST_F(AutoPlayerTest, ALevelNotWonInAMinuteFailsNamingIt) {
    game.startGameScene();
    app::AutoPlayer player(world(), 1);
    root("Guns")->setActive(false); // nothing fires, so the level cannot be won
    play(player, 62.0f);
    ASSERT_TRUE(player.failed());
    EXPECT_NE(player.failure().find("level 1"), std::string::npos) << player.failure();
}

} // namespace
