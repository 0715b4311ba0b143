/*
 * Checks what game code sees when the second ad network grants a reward from its own worker
 * thread, and how often the rectangle banner panel calls the network. The shared helper steps
 * frames until the network's journal holds the grant, and the reward tests then go on stepping to
 * see when the callback runs. Times are read from the game clock, so they depend on frames stepped
 * and not on real time.
 */
#include "ads/AdWorld.h"
#include "ads/rectbannershow.h"
#include "engine/SceneObject.h"
#include "engine/services/ServiceOverlay.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using testing_support::AdWorld;

class SecondNetworkRewardThreadsTest : public ::testing::Test {
protected:
    // Shows the rewarded interstitial and runs frames until the network's worker has granted the reward.
    void showUntilEarned(std::function<void()> reward) {
        world.second().ShowRewardedInterstitialAd(std::move(reward), "Shop");
        // The journal entry ends this wait, not the reward callback, so the callback may still be
        // due when the helper returns.
        while (world.network().callsNamed("rewardEarned").empty())
            world.game.test().step();
    }

    AdWorld world;
};

TEST_F(SecondNetworkRewardThreadsTest,
       AWorkerThreadRewardRunsOnceOnTheMainThreadATenthOfASecondAfterTheNextFrame) {
    std::thread::id ranOn;
    int rewards = 0;
    showUntilEarned([&] {
        ++rewards;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(world.network().callsNamed("rewardEarned").back()["mainThread"])
        << "granted on the network's thread";
    const double earnedAt = world.game.world().time().time();
    // The limit of one game second turns a lost reward into a failed check. The time accepted
    // below is 0.133 s give or take one frame, about 0.117 to 0.15 s.
    while (rewards == 0 && world.game.world().time().time() < earnedAt + 1.0)
        world.game.test().step();
    // The next frame's tick schedules the action; it runs in the first frame 0.1 s after that one.
    EXPECT_NEAR(world.game.world().time().time() - earnedAt, 0.1 + 2.0 / 60.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // A further second of frames would bring out a second run of the same reward.
    world.game.test().stepSeconds(1.0f);
    EXPECT_EQ(rewards, 1);
}

TEST_F(SecondNetworkRewardThreadsTest, ARewardEarnedWhilePausedWaitsForPlayToResume) {
    int rewards = 0;
    showUntilEarned([&] { ++rewards; });
    world.game.world().setPaused(true);
    world.game.test().step(60);
    EXPECT_EQ(rewards, 0) << "no frame ticks while paused";
    world.game.world().setPaused(false);
    world.game.test().stepSeconds(0.2f);
    EXPECT_EQ(rewards, 1);
}

TEST_F(SecondNetworkRewardThreadsTest, TheRectBannerPanelCreatesTheViewOnceAndHidesItWhenDisabled) {
    engine::SceneObject& panel = world.game.world().createObject("Menu Panel");
    panel.addComponent<game::rectbannershow>();
    // Going off and on again separates creating from showing: one createBannerView, but two
    // bannerShow entries.
    panel.setActive(false);
    panel.setActive(true);
    world.game.test().stepSeconds(0.2f);
    EXPECT_EQ(world.network().callsNamed("createBannerView").size(), 1u);
    EXPECT_EQ(world.network().callsNamed("bannerShow").size(), 2u);
    EXPECT_EQ(world.network().callsNamed("paid").size(), 1u) << "the medium rectangle pays when it appears";
    panel.setActive(false);
    EXPECT_EQ(world.network().callsNamed("bannerHide").size(), 2u);
    const auto cards = world.game.services().overlay().cards();
    EXPECT_TRUE(std::none_of(cards.begin(), cards.end(), [](const auto& card) {
        return card.kind == engine::services::ServiceOverlay::Kind::MediumRectangle;
    }));
}

} // namespace
