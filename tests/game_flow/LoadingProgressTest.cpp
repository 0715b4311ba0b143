#include "game_flow/LoadingProgress.h"
#include "engine/Host.h"
#include "engine/ui/Slider.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::GameWorld;

class LoadingProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.startLoadingScene();
        loading = game.world().findComponent<game::LoadingProgress>();
        ASSERT_NE(loading, nullptr);
    }

    // Runs frames until the game scene is requested, watching the bar; returns the game time it took.
    double runUntilGameScene() {
        double start = game.world().time().time();
        for (int frame = 0; frame < 2000 && game.world().sceneIndex() == 0; ++frame) {
            game.test().step();
            if (game.world().sceneIndex() == 0)
                highestBar = std::max(highestBar, loading->slider->value);
        }
        return game.world().time().time() - start;
    }

    GameWorld game;
    game::LoadingProgress* loading = nullptr;
    float highestBar = 0.0f;
};

// The shipped bar runs four times as fast as the bare component, so the first shot comes soon.
TEST_F(LoadingProgressTest, TheBarFillsInFiveSecondsOfItsSpeedThenOpensTheGameScene) {
    EXPECT_EQ(loading->multiplaxer, 4.0f);
    double took = runUntilGameScene();
    EXPECT_NEAR(took, 5.0 / 4.0, 2.0 / 60.0);
    EXPECT_EQ(game.world().sceneIndex(), 1);
    EXPECT_LE(highestBar, 1.0f);
    EXPECT_GT(highestBar, 0.99f);
}

TEST_F(LoadingProgressTest, TheSpeedFactorSetsTheWait) {
    loading->multiplaxer = 2.0f;
    EXPECT_NEAR(runUntilGameScene(), 2.5, 2.0 / 60.0);
}

TEST_F(LoadingProgressTest, AStoppedClockStopsTheBar) {
    game.test().stepSeconds(1.0f);
    float before = loading->slider->value;
    game.world().time().setTimeScale(0.0f);
    game.test().stepSeconds(10.0f);
    EXPECT_EQ(loading->slider->value, before);
    EXPECT_EQ(game.world().sceneIndex(), 0);
}

} // namespace
