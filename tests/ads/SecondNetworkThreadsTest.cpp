/*
 * Drives the ad controller with a network whose answers come from threads the test starts itself,
 * to show that their effects stay on the main thread. The fake network stores the callbacks it is
 * given, and the tests call them from other threads while the main thread steps frames. Paid
 * events end in the counting services, which record the amounts and the calling thread, while
 * rewards end in a counter the test owns. The order is fixed: the controller has to ask for
 * initialisation, then for a load, and then set its handlers on the ad before a test can use them.
 */
#include "ads/GoogleAdMobController.h"
#include "analytics/AnalyticsManager.h"
#include "engine/Host.h"
#include "engine/SceneObject.h"
#include "engine/services/AppMetrics.h"
#include "engine/services/Attribution.h"
#include "engine/services/SecondAdNetwork.h"
#include "support/GameWorld.h"
#include "support/JournalServices.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using engine::services::SecondAdNetwork;

// A second network whose callbacks the test makes itself, from threads of its own.
class HandMadeNetwork final : public SecondAdNetwork {
public:
    // The stored handlers are guarded by the mutex and handed out as copies, so a test can call
    // one from another thread without holding the lock, and even after the controller that
    // supplied it is gone.
    class Ad final : public FullScreenAd {
    public:
        bool canShowAd() const override { return true; }
        std::string responseInfo() const override { return "{}"; }
        void setEvents(FullScreenEvents set) override {
            std::lock_guard lock(mutex);
            events = std::move(set);
        }
        // Showing grants nothing by itself. The handler is kept until the test fetches it and
        // calls it.
        void show(std::function<void(const Reward&)> onEarned) override {
            std::lock_guard lock(mutex);
            earned = std::move(onEarned);
        }
        std::function<void(const Reward&)> rewardHandler() const {
            std::lock_guard lock(mutex);
            return earned;
        }
        void destroy() override {}
        FullScreenEvents handlers() const {
            std::lock_guard lock(mutex);
            return events;
        }

    private:
        // Mutable because the const getters lock it too.
        mutable std::mutex mutex;
        FullScreenEvents events;
        std::function<void(const Reward&)> earned;
    };

    // Empty until the controller asks for initialisation or a load. Calling an empty std::function
    // throws, so a frame has to run before the test answers.
    std::function<void()> initialized;
    LoadCallback rewardedLoaded;

    void initialize(std::function<void()> done) override { initialized = std::move(done); }
    void loadRewardedInterstitial(std::string_view, const AdRequest&, LoadCallback loaded) override {
        rewardedLoaded = std::move(loaded);
    }
    void loadAppOpen(std::string_view, const AdRequest&, LoadCallback) override {}
    std::shared_ptr<BannerView> createBannerView(std::string_view, BannerSize, BannerPosition) override {
        return nullptr;
    }
};

// The revenue services count what reaches them and whether it came on the main thread.
class CountingServices final : public testing_support::ForwardingServices,
                               engine::services::Attribution,
                               engine::services::AppMetrics {
public:
    CountingServices(engine::services::ServiceDirectory& rest, SecondAdNetwork& network,
                     std::thread::id mainThread)
        : ForwardingServices(rest), network_(network), mainThread_(mainThread) {}

    std::vector<std::int64_t> attributed, reported;
    // A plain flag without a lock, because the reports are expected on one thread. Once set it
    // stays set, so a single stray call among thousands still shows at the end.
    bool offMainThread = false;

    engine::services::Attribution& attribution() override { return *this; }
    engine::services::AppMetrics& appMetrics() override { return *this; }
    SecondAdNetwork& secondAdNetwork() override { return network_; }

private:
    void trackAdRevenue(const engine::services::AdRevenue& revenue) override { note(attributed, revenue); }
    void reportAdRevenue(const engine::services::AdRevenue& revenue) override { note(reported, revenue); }
    void reportEvent(std::string_view, std::string_view) override {}
    void note(std::vector<std::int64_t>& into, const engine::services::AdRevenue& revenue) {
        offMainThread |= std::this_thread::get_id() != mainThread_;
        // Converts the amount back to whole millionths. Rounding, not truncating, matters here: an
        // event of 12 arrives as 0.000012, and the product may fall just below 12.
        into.push_back(std::llround(revenue.amount * 1e6));
    }

    SecondAdNetwork& network_;
    std::thread::id mainThread_;
};

// A world whose second network initialises and loads a rewarded ad, each answer coming from a
// thread of its own.
class SecondNetworkThreadsTest : public testing::Test {
protected:
    SecondNetworkThreadsTest() { game.world().setServices(&services); }

    /// Adds the controller and lets the network initialise and load `ad` for it.
    game::GoogleAdMobController& loadRewardedAd() {
        // Each answer needs a frame on either side: the first step lets the controller call
        // initialize, the second lets it take that answer and request the ad, and the third lets
        // it set its handlers on the loaded ad. Joining at once means the answer has been
        // delivered before the next step.
        auto* controller =
            game.world().createObject("Second Ad Network").addComponent<game::GoogleAdMobController>();
        game.test().step();
        std::thread([&] { network.initialized(); }).join();
        game.test().step();
        std::thread([&] { network.rewardedLoaded(ad, std::nullopt); }).join();
        game.test().step();
        return *controller;
    }

    // The counting services are built from the game's services and the network, so they must be
    // declared after both. The thread that builds the fixture counts as the main thread.
    testing_support::GameWorld game;
    HandMadeNetwork network;
    CountingServices services{game.services(), network, std::this_thread::get_id()};
    std::shared_ptr<HandMadeNetwork::Ad> ad = std::make_shared<HandMadeNetwork::Ad>();
};

TEST_F(SecondNetworkThreadsTest, EveryCallbackFromEightThreadsIsHandledOnceOnTheMainThreadWhileFramesRun) {
    constexpr int threads = 8, callbacksPerThread = 12'500, total = threads * callbacksPerThread;
    game.world().createObject("Analytics").addComponent<game::AnalyticsManager>();
    loadRewardedAd();
    const SecondAdNetwork::FullScreenEvents events = ad->handlers();
    ASSERT_TRUE(events.paid) << "the loaded ad got its handlers on the main thread";

    std::atomic<int> running = threads;
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t)
        callers.emplace_back([&, t] {
            // The values do not overlap: thread 0 sends 1 to 12,500 and thread 7 sends 87,501 to
            // 100,000, so together the threads cover 1 to 100,000 once.
            for (int i = 1; i <= callbacksPerThread; ++i)
                events.paid(
                    {SecondAdNetwork::AdValue::Precision::Precise, t * callbacksPerThread + i, "USD"});
            --running;
        });
    int frames = 0;
    // Frames go on until the callers are done and the events have arrived. The frame limit ends
    // the loop if an event is lost, and the size check below then fails.
    while ((running > 0 || services.attributed.size() < static_cast<size_t>(total)) && frames < 100'000) {
        game.test().step();
        ++frames;
    }
    // The callers use locals of this test by reference, so they must end before it returns.
    for (auto& caller : callers)
        caller.join();
    // One more frame gives a surplus report the chance to show up in the counts.
    game.test().step();

    EXPECT_GT(frames, 1) << "the frames ran while the callbacks came";
    EXPECT_FALSE(services.offMainThread);
    ASSERT_EQ(services.attributed.size(), static_cast<size_t>(total));
    ASSERT_EQ(services.reported.size(), static_cast<size_t>(total));
    // Events of different threads arrive interleaved. After sorting, value v must stand at index v
    // - 1, so one duplicate or gap breaks the match.
    std::sort(services.attributed.begin(), services.attributed.end());
    for (int value = 1; value <= total; ++value)
        ASSERT_EQ(services.attributed[value - 1], value) << "each paid event is reported exactly once";
}

// The reward may come after the controller is gone (a scene change destroys it while the ad shows):
// it reaches the controller on the main thread only, and only while the controller lives.
TEST_F(SecondNetworkThreadsTest, ARewardFromTheNetworksThreadReachesOnlyALiveControllerOnTheMainThread) {
    game::GoogleAdMobController* controller = &loadRewardedAd();
    engine::SceneObject& holder = controller->object();

    int rewards = 0;
    // The live case has to come first because the second pass destroys the controller. The counter
    // is shared, so 1 is the right total after both passes.
    for (bool destroyFirst : {false, true}) {
        controller->ShowRewardedInterstitialAd([&rewards] { ++rewards; }, "test");
        // Copied while the controller still lives, as a network would keep it for a late answer.
        auto earned = ad->rewardHandler();
        ASSERT_TRUE(earned);
        if (destroyFirst) {
            // The step gives the destruction a frame to take effect before the reward comes.
            game.world().destroy(holder);
            game.test().step();
        } else {
            std::thread([&] { earned({"coins", 1}); }).join();
            EXPECT_FALSE(controller->giveReward) << "not touched from the network's thread";
        }
        if (destroyFirst)
            std::thread([&] { earned({"coins", 1}); }).join();
        // Thirty frames leave room for a reward that is handed over to the main thread and run a
        // little later.
        for (int frame = 0; frame < 30; ++frame)
            game.test().step();
        EXPECT_EQ(rewards, 1) << (destroyFirst ? "a gone controller grants nothing" : "granted once");
    }
}

} // namespace
