/*
 * Dirties statics of several game types after one game world has ended, then builds a second world
 * in the same process and checks that its construction alone puts each static back.
 */
#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "game_core/GlobalConstant.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

// Each type's reset hook, run through the registry, puts its statics back as the program starts;
// a game world starts from there whatever an earlier one left behind.
TEST(ProcessResetTest, ANewGameWorldStartsFromTheProgramsInitialStatics) {
    {
        testing_support::GameWorld earlier;
        earlier.startGameScene();
        ASSERT_TRUE(game::GamePlayManager::Instance);
    }
    // Written once the earlier world is gone, so nothing but the next construction can undo these
    // values; each differs from the one expected below.
    game::firebasecall::mode_swap = 5;
    game::firebasecall::inter_frequencyvalue_after60 = 3;
    game::firebasecall::shotgun_color_test = true;
    game::firebasecall::firebaseInitialized = true;
    game::GlobalConstant::ad_placement_name_rwd = "LevelComplete7";
    game::GlobalConstant::UseLogs = true;
    game::GamePlayManager::Interstitial_TimeCount = 42.0f;
    game::GlobalThread::UpdateRagdolls.subscribe([] {});

    testing_support::GameWorld fresh;
    EXPECT_EQ(game::firebasecall::mode_swap, 0);
    // The starting value here is 10, so a reset that merely zeroed the statics would fail.
    EXPECT_EQ(game::firebasecall::inter_frequencyvalue_after60, 10);
    EXPECT_FALSE(game::firebasecall::shotgun_color_test);
    EXPECT_FALSE(game::firebasecall::firebaseInitialized);
    EXPECT_TRUE(game::GlobalConstant::ad_placement_name_rwd.empty());
    EXPECT_FALSE(game::GlobalConstant::UseLogs);
    EXPECT_EQ(game::GamePlayManager::Interstitial_TimeCount, 0.0f);
    EXPECT_FALSE(game::GlobalThread::UpdateRagdolls.hasSubscribers());
    // No scene has been started in the fresh world, so both singletons must still be empty.
    EXPECT_FALSE(game::AnalyticsManager::instance);
    EXPECT_FALSE(game::firebasecall::Instance);
}

} // namespace
