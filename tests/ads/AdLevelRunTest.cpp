#include "engine/Host.h"
#include "game_core/BuildIndex.h"
#include "game_flow/GamePlayManager.h"
#include "support/GameWorld.h"
#include "support/LoadBackOff.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

namespace {

using nlohmann::json;
using testing_support::GameWorld;

constexpr int levelsInARow = 25;
// Up to a stored index of 20 the pacing asks only that the index has reached "int_first_ad"; past
// it, the seconds since the last interstitial decide.
constexpr int levelsUpToTwenty = 20;
constexpr double frame = 1.0 / 60.0;

json everyFormat(bool fills) {
    json format = {{"fill", fills},
                   {"load_latency_ms", 100},
                   {"display_seconds", 1.0},
                   {"revenue", 0.02},
                   {"network", "Local Exchange"}};
    return {{"mediation",
             {{"init_latency_ms", 20},
              {"interstitial", format},
              {"rewarded", format},
              {"banner", format},
              {"app_open", format}}},
            {"second_network",
             {{"init_latency_ms", 20},
              {"rewarded_interstitial", format},
              {"app_open", format},
              {"medium_rectangle", format}}}};
}

// Plays the real game: the loading scene, then level after level, each won after `playSeconds`
// by knocking everyone out. Returns, per level, how many interstitial requests its end made.
class AdLevelRunTest : public ::testing::Test {
protected:
    std::vector<int> playLevels(GameWorld& game, float playSeconds) {
        game.writeRemoteValues({{"int_first_ad", 2}});
        game.startLoadingScene();
        for (int i = 0; i < 600 && game.world().sceneIndex() != game::buildIndex::GameScene; ++i)
            game.test().step();
        std::vector<int> requests;
        for (int level = 0; level < levelsInARow; ++level) {
            game.waitForCharacterList();
            game.test().stepSeconds(playSeconds);
            const size_t before = interstitialRequests(game);
            const int loads = game.world().sceneLoadCount();
            game.knockOutEveryone();
            for (int i = 0; i < 300 && game.world().sceneLoadCount() == loads; ++i)
                game.test().step();
            requests.push_back(static_cast<int>(interstitialRequests(game) - before));
        }
        return requests;
    }

    static size_t interstitialRequests(GameWorld& game) {
        size_t count = 0;
        for (const json& call : game.services().mediationCalls().callsNamed("isReady"))
            count += call["format"] == "Interstitial";
        return count;
    }

    // With "int_first_ad" 2, the stored index after the n-th win is n: every win from the second
    // on asks for an interstitial while the index stays within 20.
    static std::vector<int> allowedRequests() {
        std::vector<int> expected;
        for (int level = 1; level <= levelsUpToTwenty; ++level)
            expected.push_back(level >= 2 ? 1 : 0);
        return expected;
    }
    static std::vector<int> upToTwenty(std::vector<int> requests) {
        requests.resize(std::min<size_t>(requests.size(), levelsUpToTwenty));
        return requests;
    }
};

TEST_F(AdLevelRunTest, EveryFormatFilledSetsUpTheFourFormatsAndReportsRevenueAtTheThreeServices) {
    GameWorld game(GameWorld::withAds(everyFormat(true)));
    const std::vector<int> requests = playLevels(game, 0.5f);
    EXPECT_EQ(upToTwenty(requests), allowedRequests());
    // The first return from the background clears the flag the interstitials raised; the second
    // shows the second network's app-open ad.
    for (int trip = 0; trip < 2; ++trip) {
        game.world().setPaused(true);
        game.world().setPaused(false);
        game.test().stepSeconds(2.0f);
    }

    const auto& mediation = game.services().mediationCalls();
    EXPECT_EQ(mediation.callsNamed("initialize").size(), 1u);
    EXPECT_EQ(mediation.callsNamed("initialized").size(), 1u);
    std::vector<std::string> setUp;
    for (const json& call : mediation.callsNamed("setCallbacks"))
        setUp.push_back(call["format"]);
    EXPECT_EQ(setUp, (std::vector<std::string>{"Interstitial", "Banner", "AppOpen", "Rewarded"}));
    EXPECT_EQ(mediation.callsNamed("createBanner").size(), 1u);
    EXPECT_EQ(mediation.callsNamed("show").size(),
              static_cast<size_t>(std::reduce(requests.begin(), requests.end())))
        << "every allowed request finds an ad ready";

    std::set<std::string> sources;
    for (const json& call : game.services().attributionCalls().callsNamed("trackAdRevenue"))
        sources.insert(call["source"]);
    EXPECT_EQ(sources, (std::set<std::string>{"applovin_max_sdk", "admob_sdk"}));
    EXPECT_GE(game.services().appMetricsCalls().callsNamed("reportAdRevenue").size(), 10u);
    std::set<std::string> events;
    for (const json& call : game.services().eventAnalyticsCalls().callsNamed("logEvent"))
        events.insert(call["name"]);
    EXPECT_TRUE(events.contains("ad_impression"));
    EXPECT_TRUE(events.contains("paid_int_LevelComplete2"));
}

TEST_F(AdLevelRunTest, EveryLoadFailingStillCompletesTheLevelsAndRetriesAlongTheBackOff) {
    GameWorld game(GameWorld::withAds(everyFormat(false)));
    EXPECT_EQ(upToTwenty(playLevels(game, 3.0f)), allowedRequests());
    EXPECT_TRUE(game.services().mediationCalls().callsNamed("show").empty());

    // Every failure has its retry exactly 2, 4, ... 64, 64 ... seconds later; the loads that
    // level-end requests start in between count as failures too.
    const auto backOff = testing_support::LoadBackOff::read(
        game.services().mediationCalls().calls(), "Interstitial", game.world().time().time(), 1.5 * frame);
    ASSERT_GE(backOff.delaysDue.size(), 8u);
    EXPECT_TRUE(backOff.missing.empty()) << testing::PrintToString(backOff.missing);
    const auto longestRetriesSeen = std::count(backOff.delaysDue.begin(), backOff.delaysDue.end(), 64.0);
    EXPECT_GE(longestRetriesSeen, 2) << "the run lasts long enough to see the 64 s retry more than once";
}

} // namespace
