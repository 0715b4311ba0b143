#include "app/AutoPlayer.h"
#include "game_flow/GlobalThread.h"
#include "game_flow/UIManager.h"
#include "support/WeaponFixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::WeaponFixture;

class AutoPlayerTest : public ::testing::Test, protected WeaponFixture {
protected:
    // Runs the world fed by the player until it is done or `seconds` of game time pass; puts the
    // knock-out stand-in on every level's heads as the level starts.
    void play(app::AutoPlayer& player, float seconds) {
        int sceneLoads = -1;
        for (long frame = 0; frame < long(seconds * 60.0f) && !player.done(); ++frame) {
            world().input().setTouches(player.frameTouches(frame, {}, world().input().screenSize()));
            game.test().step();
            if (world().sceneLoadCount() != sceneLoads && game::GamePlayManager::Instance &&
                game::GamePlayManager::Instance->RagDollsData) {
                sceneLoads = world().sceneLoadCount();
                stubKnockOuts();
            }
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
}

TEST_F(AutoPlayerTest, TapsTheContinueButtonWhenTheWinPanelWaitsForIt) {
    game.startGameScene();
    game.waitForCharacterList();
    game.levelManager()._uiManager->WinPanelBtn->setActive(true);
    app::AutoPlayer player(world(), 1);
    play(player, 0.2f);
    EXPECT_TRUE(player.finished()) << "the continue button ends the level";
}

TEST_F(AutoPlayerTest, ALevelNotWonInAMinuteFailsNamingIt) {
    game.startGameScene();
    app::AutoPlayer player(world(), 1);
    // Without the stand-in nothing is knocked out, so the level cannot be won.
    for (long frame = 0; frame < 62 * 60 && !player.done(); ++frame) {
        world().input().setTouches(player.frameTouches(frame, {}, world().input().screenSize()));
        game.test().step();
    }
    ASSERT_TRUE(player.failed());
    EXPECT_NE(player.failure().find("level 1"), std::string::npos) << player.failure();
}

} // namespace
