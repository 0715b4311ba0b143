#include "ads/AdWorld.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "engine/services/ServiceOverlay.h"
#include "game_core/GlobalConstant.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using game::AdsManager_Max;
using game::firebasecall;
using game::GamePlayManager;
using game::GlobalThread;
using nlohmann::json;
using testing_support::AdWorld;

// ---- level-end pacing ---------------------------------------------------------------------

struct PacingCase {
    // The index as stored, one less than the number in the reported event: index 20 reports
    // "int_level21".
    int levelIndex;
    float seconds; // on the interstitial timer
    bool fetched;  // remote values: after the fetch, each band asks for its own interval
    // True means exactly one readiness query and one "int_level" event; false means neither.
    bool requested;
};

// Lets a failed case print its inputs, for example "L=21 T=19.9 fetched", instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const PacingCase& c) {
    return out << "L=" << c.levelIndex << " T=" << c.seconds << (c.fetched ? " fetched" : " before fetch");
}

// Holds no world of its own: the test body builds one for each case, so the recorded counts belong
// to that case alone.
class InterstitialPacingTest : public ::testing::TestWithParam<PacingCase> {};

// The values before any fetch: every level end up to index 20 asks.
void applyValuesBeforeFetch() {
    // With both the first-ad level and the early interval at zero, index 1 already qualifies with
    // an empty timer.
    firebasecall::int_first_ad = firebasecall::int_frequencyvalue_before20 = 0;
    firebasecall::inter_frequencyvalue_after20 = firebasecall::inter_frequencyvalue_after40 =
        firebasecall::inter_frequencyvalue_after60 = firebasecall::inter_frequencyvalue_after80 =
            firebasecall::inter_frequencyvalue_after100 = 10;
}

// Values a fetch could bring: the registered first-ad level and a distinct interval per band.
void applyFetchedValues() {
    // The interval for the early levels stays 0, so below the first band this threshold alone
    // decides: index 4 is refused even with 50 s on the timer, while index 5 passes with 0 s.
    firebasecall::int_first_ad = 5;
    firebasecall::int_frequencyvalue_before20 = 0;
    // The intervals differ so that reading a neighbouring band's value shows up as a failure.
    // Index 41 with 39.9 s must be refused, though it would pass on the 20 s of the band below.
    firebasecall::inter_frequencyvalue_after20 = 20;
    firebasecall::inter_frequencyvalue_after40 = 40;
    firebasecall::inter_frequencyvalue_after60 = 60;
    firebasecall::inter_frequencyvalue_after80 = 80;
    // Index 100 itself uses this value, unlike 40, 60 and 80, which stay in the band below them:
    // 98.9 s is refused and 99 s accepted. It also stays below 100, where the timer stops growing.
    firebasecall::inter_frequencyvalue_after100 = 99;
}

// One body serves both value sets. It counts the readiness query, not a shown ad, so the pacing
// decision is judged separately from whether an ad is available.
TEST_P(InterstitialPacingTest, TheLevelEndAsksForAnInterstitialExactlyWhenTheRuleAllows) {
    const PacingCase c = GetParam();
    AdWorld world;
    world.game.startGameScene();
    // The values go in after the world is built and the game scene started, so they replace
    // whatever start-up left in these static fields.
    c.fetched ? applyFetchedValues() : applyValuesBeforeFetch();
    GlobalThread::LevelIndex(c.levelIndex);
    // No case uses index 6, 7 or 8, so a placement ending in 7 can only have come from this
    // displayed number and not from the stored index or its successor.
    GlobalThread::LevelIndexToShow(7);
    // Set right before the level end with no frame stepped in between, so the rule sees exactly
    // this value; one frame of game time would turn 9.9 or 19.9 into something else.
    GamePlayManager::Interstitial_TimeCount = c.seconds;
    world.game.levelManager().Delay();

    EXPECT_EQ(world.mediationCount("isReady", "Interstitial"), c.requested ? 1u : 0u);
    EXPECT_EQ(world.designCount("int_level" + std::to_string(c.levelIndex + 1)), c.requested ? 1u : 0u);
    if (c.requested) {
        EXPECT_EQ(game::GlobalConstant::ad_placement_name_inter, "LevelComplete7")
            << "the number of the level just won";
    }
}

// Before the fetch every band from 21 on asks for 10 s and the first levels ask for nothing.
std::vector<PacingCase> casesBeforeFetch() {
    // Gives 22 cases: six early indexes with an empty timer, then eight later ones tried on both
    // sides of the interval.
    std::vector<PacingCase> cases;
    for (int L : {1, 2, 3, 4, 5, 20})
        cases.push_back({L, 0, false, true});
    for (int L : {21, 39, 40, 41, 60, 80, 99, 100}) {
        // The pair pins the comparison as inclusive: 9.9 s is too early, exactly 10 s is enough.
        cases.push_back({L, 9.9f, false, false});
        cases.push_back({L, 10, false, true});
    }
    return cases;
}

// After it, index 40, 60 and 80 belong to the band below them: 40 asks for the after-20 interval.
const PacingCase casesAfterFetch[] = {
    {1, 50, true, false},      {2, 50, true, false},     {3, 50, true, false},     {4, 50, true, false},
    {5, 0, true, true},        {20, 0, true, true},      {0, 50, true, false},     {21, 19.9f, true, false},
    {21, 20, true, true},      {39, 20, true, true},     {40, 19.9f, true, false}, {40, 20, true, true},
    {41, 39.9f, true, false},  {41, 40, true, true},     {60, 40, true, true},     {60, 39.9f, true, false},
    {80, 60, true, true},      {80, 59.9f, true, false}, {99, 79.9f, true, false}, {99, 80, true, true},
    {100, 98.9f, true, false}, {100, 99, true, true}};

// The two suites share the test body and differ in their cases; the fetched flag in each case
// selects the matching remote values.
INSTANTIATE_TEST_SUITE_P(BeforeFetch, InterstitialPacingTest, ::testing::ValuesIn(casesBeforeFetch()));
INSTANTIATE_TEST_SUITE_P(AfterFetch, InterstitialPacingTest, ::testing::ValuesIn(casesAfterFetch));

// ---- the interstitial ---------------------------------------------------------------------

class InterstitialTest : public ::testing::Test {
protected:
    // Built anew for each test. Initialisation takes 10 ms and a load 50 ms, so the 0.3 s spent in
    // construction leaves an interstitial ready when the body starts.
    AdWorld world;
};

TEST_F(InterstitialTest, TheTimerGrowsWithGameTimeAndStopsAtAHundred) {
    world.game.startGameScene();
    GamePlayManager::Interstitial_TimeCount = 0;
    world.game.test().stepSeconds(1.0f);
    EXPECT_NEAR(GamePlayManager::Interstitial_TimeCount, 1.0f, 0.02f);
    // Thirty frames are half a second, which would carry an unlimited timer to about 100.49. The
    // bounds below allow one frame's overshoot instead: 99.99 plus 1/60 is about 100.007, and
    // there it stops.
    GamePlayManager::Interstitial_TimeCount = 99.99f;
    world.game.test().step(30);
    EXPECT_GE(GamePlayManager::Interstitial_TimeCount, 100.0f);
    EXPECT_LE(GamePlayManager::Interstitial_TimeCount, 100.0f + 1.0f / 60.0f);
}

TEST_F(InterstitialTest, AShownAdResetsTheTimerAtTheShowAndAtTheDismissal) {
    // A non-zero start makes the reset visible. The timer is checked straight after the request,
    // with no frame stepped, so the reset happens inside the call.
    GamePlayManager::Interstitial_TimeCount = 42;
    world.ads().ShowInterstitial("LevelComplete3");
    EXPECT_EQ(GamePlayManager::Interstitial_TimeCount, 0.0f);
    EXPECT_TRUE(AdsManager_Max::isInterstialAdPresent);
    ASSERT_EQ(world.game.services().overlay().cards().back().placement, "LevelComplete3");
    // Raised again so that the zero checked later must come from the dismissal and not from the
    // earlier reset.
    GamePlayManager::Interstitial_TimeCount = 5;
    // Up to the frame of the dismissal only: the game scene may have begun and counts on after it.
    auto shown = [&] {
        // Looks the card up by placement, because other cards may be on the overlay at the same
        // time.
        for (const auto& card : world.game.services().overlay().cards())
            if (card.placement == "LevelComplete3")
                return true;
        return false;
    };
    // The ad is displayed for 1 s; 120 frames give it twice that before the loop gives up and the
    // assertion after it fails.
    for (int frame = 0; frame < 120 && shown(); ++frame)
        world.game.test().step();
    ASSERT_FALSE(shown());
    EXPECT_EQ(GamePlayManager::Interstitial_TimeCount, 0.0f) << "dismissed after its display time";
    EXPECT_EQ(world.designCount("Max_Interstitial_Closed_LevelComplete3"), 1u);
    // The first of the two loads is the one made at start-up.
    EXPECT_EQ(world.mediationCount("load", "Interstitial"), 2u) << "a dismissal loads the next one";
}

TEST_F(InterstitialTest, TheCloseButtonDismissesTheAdBeforeItsTime) {
    world.ads().ShowInterstitial("LevelComplete3");
    auto& overlay = world.game.services().overlay();
    ASSERT_TRUE(overlay.pressClose(overlay.cards().back().id));
    // Two frames let the press reach the mediation's callback, well before the 1 s display time
    // could end the ad by itself.
    world.game.test().step(2);
    EXPECT_EQ(world.mediationCount("hidden", "Interstitial"), 1u);
    // Runs past the original display time, so a second dismissal from the ad's own timer would be
    // counted here.
    world.game.test().stepSeconds(1.5f);
    EXPECT_EQ(world.mediationCount("hidden", "Interstitial"), 1u) << "its display time closes nothing more";
}

TEST(InterstitialUnfilledTest, AnUnreadyRequestReportsFailLoadsAndLeavesTheTimer) {
    AdWorld world(AdWorld::everyFormat(false));
    GamePlayManager::Interstitial_TimeCount = 42;
    // Taken just before the request because failed loads also retry on their own. No frame is
    // stepped until the checks, so the one extra load belongs to the request.
    const size_t loads = world.mediationCount("load", "Interstitial");
    world.ads().ShowInterstitial("LevelComplete9");
    EXPECT_EQ(GamePlayManager::Interstitial_TimeCount, 42.0f);
    EXPECT_EQ(world.mediationCount("load", "Interstitial"), loads + 1);
    EXPECT_EQ(world.designCount("Max_Interstitial_Fail_LevelComplete9"), 1u);
    EXPECT_EQ(world.mediationCount("show", "Interstitial"), 0u);
}

TEST(MediationSilentTest, AServiceThatNeverInitialisesSetsUpNothingAndEveryRequestFails) {
    json ads = AdWorld::everyFormat(true);
    ads["mediation"]["init_latency_ms"] = -1;
    AdWorld world(ads);
    world.game.startGameScene();
    EXPECT_TRUE(world.mediation().callsNamed("setCallbacks").empty());
    world.ads().ShowInterstitial("LevelComplete1");
    world.ads().ShowRewardedAd([] {}, "Shop");
    EXPECT_EQ(world.designCount("Max_Interstitial_Fail_LevelComplete1"), 1u);
    // The mediation failure is reported even though the fallback shows an ad for the same request.
    EXPECT_EQ(world.designCount("Max_Rewarded_Fail_Shop"), 1u);
    EXPECT_EQ(world.designCount("Admob_Rewarded_Inter_Show_Shop"), 1u) << "the second network stands in";
    world.game.waitForCharacterList();
    // Counted only once the level is running, so that earlier scene loads don't blur the check
    // that winning loads exactly one more.
    const int loads = world.game.world().sceneLoadCount();
    world.game.knockOutEveryone();
    world.game.test().stepSeconds(2.2f);
    EXPECT_EQ(world.game.world().sceneLoadCount(), loads + 1) << "the level moves on all the same";
}

TEST(InterstitialRetryTest, FailedLoadsRetryAfterTwoToTheAttemptsUpToSixtyFourSeconds) {
    json ads = AdWorld::everyFormat(true);
    // Each entry fails one load, so seven entries mean that the eighth load is the first to fill.
    ads["mediation"]["interstitial"]["load_failures"] = {1, 1, 1, 1, 1, 1, 1};
    AdWorld world(ads);
    // The waits add up to 190 s and the load latencies to about 0.4 s, so 200 s covers the whole
    // series.
    world.game.test().stepSeconds(200.0f);
    std::vector<double> loads;
    for (const json& call : world.mediation().callsNamed("load"))
        if (call["format"] == "Interstitial")
            loads.push_back(call["time"]);
    ASSERT_EQ(loads.size(), 8u) << "seven failures, then the load that fills";
    // The delay doubles from 2 s to 64 s at the sixth failure and stays there for the seventh.
    const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
    // Gaps are measured from the start of one load to the start of the next, so each holds the
    // 0.05 s the failing load took plus its delay. The tolerance of one and a half frames absorbs
    // rounding to frame times.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(loads[i + 1] - loads[i], expected[i] + 0.05, 1.5 / 60.0) << "retry " << i + 1;
    EXPECT_EQ(world.ads().interstitialRetryAttempt, 0) << "the load that filled resets the count";
}

TEST(InterstitialClickTest, AClickResetsTheRetryCountAndReportsWithTheRequestPlacement) {
    json ads = AdWorld::everyFormat(true);
    ads["mediation"]["interstitial"]["clicked"] = true;
    AdWorld world(ads);
    // The load that filled has already left the count at zero, so it is raised by hand. Only two
    // frames follow, too few for a dismissal and its new load to reset it instead.
    world.ads().interstitialRetryAttempt = 3;
    world.ads().ShowInterstitial("LevelComplete4");
    world.game.test().step(2);
    EXPECT_EQ(world.ads().interstitialRetryAttempt, 0);
    EXPECT_EQ(world.designCount("Max_Interstitial_Clicked_LevelComplete4"), 1u);
}

TEST(InterstitialDisplayFailureTest, ADisplayFailureLoadsAgainAtOnceAndReportsNothingMore) {
    json ads = AdWorld::everyFormat(true);
    ads["mediation"]["interstitial"]["display_fails"] = true;
    AdWorld world(ads);
    const size_t loads = world.mediationCount("load", "Interstitial");
    world.ads().ShowInterstitial("LevelComplete6");
    EXPECT_EQ(GamePlayManager::Interstitial_TimeCount, 0.0f) << "reset by the request, and it stays so";
    world.game.test().step(2);
    EXPECT_EQ(world.mediationCount("displayFailed", "Interstitial"), 1u);
    EXPECT_EQ(world.mediationCount("load", "Interstitial"), loads + 1);
    // Waits beyond the 1 s display time, when a shown ad would have reported its closing.
    world.game.test().stepSeconds(2.0f);
    EXPECT_EQ(world.designCount("Max_Interstitial_Closed_LevelComplete6"), 0u);
}

// ---- rewarded -----------------------------------------------------------------------------

struct RewardedSpacing {
    // The two cases sit on either side of the 250 ms limit: 100 ms leaves one handled request, 300
    // ms gives two.
    int millisecondsApart;
    size_t handledRequests;
};

class RewardedSpacingTest : public ::testing::TestWithParam<RewardedSpacing> {};

// Handled requests are counted by their click event. At 300 ms the first ad, displayed for 1 s, is
// still up, yet the second request counts: the time between requests decides, not whether an ad is
// showing.
TEST_P(RewardedSpacingTest, ARequestWithinAQuarterSecondOfTheLastIsIgnored) {
    AdWorld world;
    world.ads().ShowRewardedAd([] {}, "Shop");
    world.game.test().stepSeconds(GetParam().millisecondsApart / 1000.0f);
    world.ads().ShowRewardedAd([] {}, "Shop");
    EXPECT_EQ(world.designCount("Max_Rewarded_Click_Shop"), GetParam().handledRequests);
}

INSTANTIATE_TEST_SUITE_P(Spacing, RewardedSpacingTest,
                         ::testing::Values(RewardedSpacing{100, 1}, RewardedSpacing{300, 2}),
                         [](const auto& info) {
                             // Yields suffixes such as "Apart100Milliseconds"; googletest needs
                             // them unique and free of spaces and punctuation.
                             return "Apart" + std::to_string(info.param.millisecondsApart) + "Milliseconds";
                         });

TEST(RewardedTest, AnEarnedRewardRunsItsActionOnceATenthOfASecondAfterTheNextFrame) {
    AdWorld world;
    int rewards = 0;
    world.ads().ShowRewardedAd([&] { ++rewards; }, "Revive");
    // Steps frame by frame so that the time noted next is that of the very frame in which the
    // reward arrived.
    while (world.mediationCount("rewardReceived", "Rewarded") == 0)
        world.game.test().step();
    const double earnedAt = world.game.world().time().time();
    while (rewards == 0 && world.game.world().time().time() < earnedAt + 1.0)
        world.game.test().step();
    // Expects about 0.133 s, give or take one frame, so the action may run from 7 to 9 frames
    // after the reward: 0.1 s of waiting plus the frames needed to hand it over.
    EXPECT_NEAR(world.game.world().time().time() - earnedAt, 0.1 + 2.0 / 60.0, 1.0 / 60.0 + 1e-6);
    // Leaves time for a repeated grant to show up before the count is checked.
    world.game.test().stepSeconds(1.0f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(world.designCount("Max_Rewarded_Closed_Revive"), 1u);
}

TEST(RewardedTest, ALaterShowsRewardRunsTheActionOfThatLaterShow) {
    AdWorld world;
    std::vector<std::string> granted;
    world.ads().ShowRewardedAd([&] { granted.push_back("first"); }, "Revive");
    // Long enough for the first ad to close after 1 s, its delayed action to run and the next ad
    // to load; it also clears the quarter-second limit between requests.
    world.game.test().stepSeconds(1.5f);
    world.ads().ShowRewardedAd([&] { granted.push_back("second"); }, "Shop");
    world.game.test().stepSeconds(1.5f);
    // Exact equality also rules out the first action running again with the second reward.
    EXPECT_EQ(granted, (std::vector<std::string>{"first", "second"}));
}

TEST(RewardedFallbackTest, AnEmptyMediationFallsBackToTheSecondNetworkWithTheReportsInOrder) {
    json ads = AdWorld::everyFormat(true);
    ads["mediation"]["rewarded"]["fill"] = false;
    AdWorld world(ads);
    firebasecall::firebaseInitialized = true;
    int rewards = 0;
    // Start-up logs events too, so only those after this position are compared.
    const size_t before = world.loggedEvents().size();
    world.ads().ShowRewardedAd([&] { ++rewards; }, "Shop");
    // Read before any frame is stepped: the whole fallback happens inside the request. The second
    // network's click and show therefore come before the mediation's failure reports.
    const auto logged = world.loggedEvents();
    EXPECT_EQ(std::vector<std::string>(logged.begin() + static_cast<long>(before), logged.end()),
              (std::vector<std::string>{"Max_Rewarded_Click_Shop", "Admob_Rewarded_Inter_Click_Shop",
                                        "Admob_Rewarded_Inter_Show_Shop", "Admob_RewInter_Show",
                                        "Max_Rewarded_Fail_Shop", "Max_Rew_Fail"}));
    world.game.test().stepSeconds(1.5f);
    EXPECT_EQ(rewards, 1) << "the second network's reward runs the same action";
}

// ---- banner and app-open ------------------------------------------------------------------

TEST(BannerTest, TheBannerShowsWhenItLoadsAndHidesAroundAnAppOpenAd) {
    AdWorld world;
    EXPECT_TRUE(AdsManager_Max::isBannerAdPresent) << "shown the moment it loaded";
    EXPECT_EQ(world.mediation().callsNamed("showBanner").size(), 1u);
    world.game.world().setPaused(true);
    world.game.world().setPaused(false); // the flag raised at start-up is cleared instead
    world.game.world().setPaused(true);
    world.game.world().setPaused(false);
    EXPECT_EQ(world.network().callsNamed("show").size(), 1u) << "the second resume shows the app-open ad";
    EXPECT_EQ(world.mediation().callsNamed("hideBanner").size(), 1u);
    // The flag records that the banner is wanted, not that it is on screen; this is what lets the
    // close bring it back.
    EXPECT_TRUE(AdsManager_Max::isBannerAdPresent) << "hidden for the ad, still meant to be visible";
    world.game.test().stepSeconds(1.2f);
    EXPECT_EQ(world.mediation().callsNamed("showBanner").size(), 2u) << "the close brings the banner back";
}

// Both creations and the single show happen within the 0.3 s of construction, so the test steps no
// frames of its own.
TEST(BannerTest, ABannerCreatedAgainAfterAFailureShowsOnceWhenItLoads) {
    json ads = AdWorld::everyFormat(true);
    ads["mediation"]["banner"]["load_failures"] = {2};
    AdWorld world(ads);
    EXPECT_EQ(world.mediation().callsNamed("createBanner").size(), 2u);
    EXPECT_EQ(world.mediation().callsNamed("showBanner").size(), 1u);
    EXPECT_TRUE(AdsManager_Max::isBannerAdPresent);
}

TEST(BannerTest, AHiddenBannerStaysHiddenAfterTheMediationAppOpenAd) {
    AdWorld world;
    // Clears the wish for a banner, so the close of the app-open ad has nothing to restore. In the
    // first banner test, without this call, the count of shows rises to two.
    world.ads().HideBanner();
    world.ads().ShowAdIfReady();
    EXPECT_EQ(world.designCount("Max_AppOpen_Show_appopen"), 1u);
    world.game.test().stepSeconds(1.2f);
    // The show and the close report their placement in different case, "appopen" and "AppOpen",
    // and the names are matched exactly.
    EXPECT_EQ(world.designCount("Max_AppOpen_Closed_AppOpen"), 1u);
    EXPECT_EQ(world.mediation().callsNamed("showBanner").size(), 1u) << "only the one when it first loaded";
    EXPECT_FALSE(AdsManager_Max::isBannerAdPresent);
}

TEST(PauseTest, EveryPauseAndResumeReportsGameExitAndOnlyTheFirstResumeClearsTheFlag) {
    AdWorld world;
    EXPECT_EQ(world.designCount("game_exit"), 1u) << "the resume every component hears when created";
    EXPECT_FALSE(AdsManager_Max::isInterstialAdPresent);
    EXPECT_TRUE(world.network().callsNamed("show").empty());
    world.ads().ShowInterstitial("LevelComplete5");
    // The interstitial is still up during this trip, since no frame has passed since it was
    // requested.
    world.game.world().setPaused(true);
    world.game.world().setPaused(false);
    EXPECT_TRUE(world.network().callsNamed("show").empty())
        << "returning from an interstitial shows no app-open ad";
    world.game.test().stepSeconds(1.5f);
    world.game.world().setPaused(true);
    world.game.world().setPaused(false);
    EXPECT_EQ(world.network().callsNamed("show").size(), 1u);
    // One from creation plus two for each of the two trips, as the pause and the resume each
    // report: 1 + 2 * 2 = 5.
    EXPECT_EQ(world.designCount("game_exit"), 5u);
}

// ---- revenue ------------------------------------------------------------------------------

struct MediationRevenueCase {
    // Decides whether events are logged at all: the cases with "Google AdMob" and "AdMob" expect
    // none, those with "Local Exchange" at least "ad_impression".
    std::string network;
    std::string format;
    // Interstitial, rewarded and banner have their own type; the "MREC" and "APPOPEN" formats both
    // go in as "other".
    std::string appMetricsType;
    std::vector<std::string> events; // event-analytics events, in order
};

class MediationRevenueTest : public ::testing::TestWithParam<MediationRevenueCase> {};

// No ad is shown here. The impression is handed straight to AnalyticsManager, so network, format
// and amount can be chosen freely for each case.
TEST_P(MediationRevenueTest, AMediationImpressionReachesEachServiceAsItsNetworkAndFormatSay) {
    const MediationRevenueCase c = GetParam();
    AdWorld world(json::object());
    firebasecall::firebaseInitialized = true;
    // Each format takes its own placement: "INTER" leads to "paid_int_LevelComplete8" and
    // "REWARDED" to "paid_Rwd_Revive". Two different values would expose a mix-up.
    game::GlobalConstant::ad_placement_name_inter = "LevelComplete8";
    game::GlobalConstant::ad_placement_name_rwd = "Revive";
    const size_t before = world.loggedEvents().size();
    game::AnalyticsManager::instance->AdjustRevReport_Max("unit",
                                                          {"abcdef0123456789", c.format, c.network, 0.004});

    const auto attribution = world.game.services().attributionCalls().callsNamed("trackAdRevenue").back();
    EXPECT_EQ(attribution["source"], "applovin_max_sdk");
    // Joined from the impression's own fields, for example "INTER_abcdef0123456789"; the "unit"
    // argument has no part in it.
    EXPECT_EQ(attribution["adUnit"], c.format + "_abcdef0123456789");
    EXPECT_EQ(attribution["network"], c.network);
    const auto metrics = world.game.services().appMetricsCalls().callsNamed("reportAdRevenue").back();
    EXPECT_EQ(metrics["adType"], c.appMetricsType);
    EXPECT_EQ(metrics["amount"], 0.004);
    EXPECT_FALSE(metrics.contains("placement"));
    const auto logged = world.loggedEvents();
    EXPECT_EQ(std::vector<std::string>(logged.begin() + static_cast<long>(before), logged.end()), c.events);
}

// The network repeats across cases, so the format is added to the name to keep each one unique.
INSTANTIATE_TEST_SUITE_P(
    Impressions, MediationRevenueTest,
    ::testing::Values(
        MediationRevenueCase{"Google AdMob", "INTER", "interstitial", {}},
        MediationRevenueCase{"AdMob", "REWARDED", "rewarded", {}},
        MediationRevenueCase{"Local Exchange", "BANNER", "banner", {"ad_impression"}},
        MediationRevenueCase{
            "Local Exchange", "INTER", "interstitial", {"ad_impression", "paid_int_LevelComplete8"}},
        MediationRevenueCase{"Local Exchange", "REWARDED", "rewarded", {"ad_impression", "paid_Rwd_Revive"}},
        MediationRevenueCase{"Local Exchange", "MREC", "other", {"ad_impression"}},
        MediationRevenueCase{"Local Exchange", "APPOPEN", "other", {"ad_impression"}}),
    [](const auto& info) { return testing_support::nameOf(info.param.network) + "_" + info.param.format; });

TEST(SecondNetworkRevenueTest, ARevenueBeyondWhatMillionthsCanHoldIsPaidAsTheLargestThatFits) {
    json ads = AdWorld::everyFormat(true);
    // In millionths this would be 1e306, far beyond a signed 64-bit integer, which ends near
    // 9.22e18. The amount is therefore held at 9e18.
    ads["second_network"]["app_open"]["revenue"] = 1e300;
    AdWorld world(ads);
    world.second().ShowAppOpenAd();
    world.game.test().step(2);
    const auto paid = world.network().callsNamed("paid");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["valueMicros"], 9000000000000000000LL);
}

TEST(SecondNetworkRevenueTest, TwentyFiveThousandMillionthsReachBothServicesAsTwoAndAHalfCents) {
    json ads = AdWorld::everyFormat(true);
    // 0.025 times 1,000,000 is 25000 millionths; both revenue services must get the amount
    // converted back to 0.025.
    ads["second_network"]["app_open"]["revenue"] = 0.025;
    AdWorld world(ads);
    firebasecall::firebaseInitialized = true;
    const size_t events = world.loggedEvents().size();
    // Called directly rather than through a pause and resume, so the flags that hold back an
    // app-open ad on return play no part in the test.
    world.second().ShowAppOpenAd();
    world.game.test().step(2);
    const auto paid = world.network().callsNamed("paid");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["valueMicros"], 25000);
    const auto attribution = world.game.services().attributionCalls().callsNamed("trackAdRevenue").back();
    EXPECT_EQ(attribution["source"], "admob_sdk");
    EXPECT_EQ(attribution["amount"], 0.025);
    EXPECT_EQ(attribution["network"], "Admob_Native");
    const auto metrics = world.game.services().appMetricsCalls().callsNamed("reportAdRevenue").back();
    EXPECT_EQ(metrics["amount"], 0.025);
    EXPECT_EQ(metrics["adType"], "other") << "app-open revenue goes in as other";
    EXPECT_EQ(metrics["adUnit"], world.second().appOpenAdUnitId);
    EXPECT_EQ(world.loggedEvents().size(), events) << "second-network revenue logs no event";
}

} // namespace
