/*
 * Pins down which analytics service receives which text, and in what order, for the manager's
 * reports. A journal shared by the services records calls as lines of text, and tests empty it
 * before an action so that the next comparison covers that action alone. The ready flag of the
 * remote-configuration component decides whether event analytics is reached, so most tests set it
 * by hand first. The last test runs the real loading scene and several levels to show that the
 * long-lived managers are not created again.
 */
#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "engine/SceneObject.h"
#include "game_core/GlobalThread.h"
#include "support/GameWorld.h"
#include "support/JournalServices.h"

#include <gtest/gtest.h>

namespace {

using game::AnalyticsManager;
using Journal = std::vector<std::string>;

// The texts passed in and the exact JSON text expected back.
struct JsonCase {
    std::vector<std::string> parameters;
    std::string expected;
};

class GetJsonFromParamsTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(GetJsonFromParamsTest, NestsOneObjectPerTextButTheLast) {
    EXPECT_EQ(AnalyticsManager::GetJsonFromParams(GetParam().parameters), GetParam().expected);
}

// The last text becomes the value and those before it become nested keys: Levels, Level_12, Start
// gives an object in an object holding "Start". A single text is a bare quoted string, and an
// empty list gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Lists, GetJsonFromParamsTest,
    ::testing::Values(JsonCase{{}, ""}, JsonCase{{"game_start"}, "\"game_start\""},
                      JsonCase{{"Levels", "Level_12"}, "{\"Levels\":\"Level_12\"}"},
                      JsonCase{{"Levels", "Level_12", "Start"}, "{\"Levels\":{\"Level_12\":\"Start\"}}"},
                      JsonCase{{"Max", "Interstitial", "LevelComplete12", "Show"},
                               "{\"Max\":{\"Interstitial\":{\"LevelComplete12\":\"Show\"}}}"},
                      JsonCase{{"a\"b", ""}, "{\"a\"b\":\"\"}"}), // texts go in unescaped
    [](const ::testing::TestParamInfo<JsonCase>& info) {
        // The index keeps the names unique, which GoogleTest requires: two cases have two texts
        // and become Texts2_2 and Texts2_5.
        return "Texts" + std::to_string(info.param.parameters.size()) + "_" + std::to_string(info.index);
    });

// A manager built in code, reporting into one journal across the analytics services.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal must be in place before the component is added, because adding it already
        // reports the product analytics initialisation.
        game.world().setServices(&journal);
        manager = game.world().createObject("Analytics").addComponent<AnalyticsManager>();
    }
    // Returns the lines recorded since the last call and leaves the journal empty.
    Journal take() { return std::exchange(journal.journal, {}); }

    testing_support::GameWorld game;
    testing_support::JournalServices journal{game.services()};
    AnalyticsManager* manager = nullptr;
};

TEST_F(AnalyticsManagerTest, CreationInitialisesProductAnalyticsAndOutlivesSceneLoads) {
    EXPECT_EQ(take(), (Journal{"product: initialize"}));
    EXPECT_EQ(AnalyticsManager::instance.get(), manager);
    EXPECT_TRUE(game.world().screenNeverSleeps());
    // Loading a scene would normally remove the objects of the old one, so the unchanged instance
    // shows that the manager is kept across loads.
    game.world().loadSceneNow(1);
    EXPECT_EQ(AnalyticsManager::instance.get(), manager);
}

TEST_F(AnalyticsManagerTest, GameStartReachesEventAnalyticsOnlyOnceReady) {
    // Drops the initialisation line, so that the next comparison holds just what the first frame
    // reports.
    take();
    game.test().step();
    EXPECT_EQ(take(), (Journal{"product: design game_start", "metrics: GameData \"game_start\""}));

    // With the flag set, the same event gains an event analytics line between the other two.
    game::firebasecall::firebaseInitialized = true;
    AnalyticsManager::SentNewDesignEvent("game_start");
    EXPECT_EQ(take(), (Journal{"product: design game_start", "events: log game_start",
                               "metrics: GameData \"game_start\""}));
}

TEST_F(AnalyticsManagerTest, AProgressionReportSendsItsThreeLegsInOrder) {
    game::firebasecall::firebaseInitialized = true;
    take();
    // The type and number build both forms: LevelStart with 12 gives the name GD_LVL_Start_12 and
    // the nested keys Levels and Level_12 around "Start". The type also selects the progression
    // number, 1 for a start and 7 for the finish line.
    manager->ProgressionEvent(AnalyticsManager::eventType::LevelStart, "Levels", 12);
    EXPECT_EQ(take(), (Journal{"events: log GD_LVL_Start_12", "product: design GD_LVL_Start_12",
                               "product: progression 1 GD_LVL_Start_12",
                               "metrics: GameData {\"Levels\":{\"Level_12\":\"Start\"}}"}));
    EXPECT_EQ(manager->_eventType, "Start");

    manager->ProgressionEvent(AnalyticsManager::eventType::FinishLine, "Levels", 3);
    EXPECT_EQ(take(), (Journal{"events: log GD_LVL_FinishLine_3", "product: design GD_LVL_FinishLine_3",
                               "product: progression 7 GD_LVL_FinishLine_3",
                               "metrics: GameData {\"Levels\":{\"Level_3\":\"FinishLine\"}}"}));
}

TEST_F(AnalyticsManagerTest, AnAdReportPutsThePlacementBeforeTheAction) {
    game::firebasecall::firebaseInitialized = true;
    take();
    // The two forms order the last two arguments differently. The JSON nests the placement
    // LevelComplete12 around the action Show, while the joined name keeps the order of the
    // arguments.
    manager->SendAdEvent("Max", "Interstitial", "Show", "LevelComplete12");
    EXPECT_EQ(take(), (Journal{"metrics: AdsData {\"Max\":{\"Interstitial\":{\"LevelComplete12\":\"Show\"}}}",
                               "events: log Max_Interstitial_Show_LevelComplete12",
                               "product: design Max_Interstitial_Show_LevelComplete12"}));
}

TEST_F(AnalyticsManagerTest, SingleNameEventsNeverReachAppMetrics) {
    game::firebasecall::firebaseInitialized = true;
    take();
    manager->CustomScreenEvent("Store");
    manager->CustomBtnEvent("Play");
    // The number is appended to the text, giving rate_4. This call reports to product analytics
    // before event analytics, the reverse of the screen and button events, and the comparison
    // checks that order.
    AnalyticsManager::SentDesignEvent("rate_", 4);
    manager->FB_InterstitialEvent("x");
    EXPECT_EQ(take(), (Journal{"events: log GD_SCREEN_Store", "product: design GD_SCREEN_Store",
                               "events: log GD_BTN_Play", "product: design GD_BTN_Play",
                               "product: design rate_4", "events: log rate_4", "events: log ADS_INTER_x"}));
}

TEST_F(AnalyticsManagerTest, LevelStartAndCompletionReportTheirNumbersAroundTheAdvance) {
    game::firebasecall::firebaseInitialized = true;
    // The two level numbers differ on purpose: the reports must carry 3, the number shown, and not
    // the index 2.
    game::GlobalThread::LevelIndex(2);
    game::GlobalThread::LevelIndexToShow(3);
    game.test().step(); // the manager's first frame reports "game_start"
    take();
    game.startGameScene();
    EXPECT_EQ(take(), (Journal{"events: log GD_LVL_Start_3", "product: design GD_LVL_Start_3",
                               "product: progression 1 GD_LVL_Start_3",
                               "metrics: GameData {\"Levels\":{\"Level_3\":\"Start\"}}",
                               "product: design level3_start", "events: log level3_start",
                               "metrics: GameData \"level3_start\""}));

    // The characters have to be listed before they can be knocked out. The journal is emptied
    // after the wait so that just the completion is compared.
    game.waitForCharacterList();
    take();
    game.knockOutEveryone();
    game.test().step();
    EXPECT_EQ(take(), (Journal{"events: log GD_LVL_Complete_3", "product: design GD_LVL_Complete_3",
                               "product: progression 2 GD_LVL_Complete_3",
                               "metrics: GameData {\"Levels\":{\"Level_3\":\"Complete\"}}",
                               "product: design level3_complete", "events: log level3_complete",
                               "metrics: GameData \"level3_complete\""}))
        << "the completion names the level just played, before the index wraps to 0";
}

} // namespace

namespace {

TEST(LongLivedManagersTest, AreCreatedOncePerRunWhateverTheLevelsReloaded) {
    testing_support::GameWorld game;
    game.startLoadingScene();
    // References taken in the loading scene are compared with the static instances at the end, so
    // a replacement made during any reload would be noticed.
    engine::Ref<AnalyticsManager> analytics = AnalyticsManager::instance;
    engine::Ref<game::firebasecall> remote = game::firebasecall::Instance;
    ASSERT_TRUE(analytics && remote);
    for (int level = 0; level < 2; ++level) {
        int loads = game.world().sceneLoadCount();
        // Waits for the next scene load: in the first round the one that leaves the loading scene,
        // in the second the one that follows a won level.
        while (game.world().sceneLoadCount() == loads)
            game.test().step();
        game.waitForCharacterList();
        game.knockOutEveryone();
    }
    // Gives the second win time to bring its own scene load, the fourth in all.
    game.test().stepSeconds(2.5f);
    EXPECT_EQ(game.world().sceneLoadCount(), 4) << "loading, then three game-scene loads";
    EXPECT_EQ(AnalyticsManager::instance.get(), analytics.get());
    EXPECT_EQ(game::firebasecall::Instance.get(), remote.get());
    int managers = 0;
    // Searching the whole scene also finds a duplicate that never became the static instance. The
    // total of 2 stands for one component of each type.
    for (engine::SceneObject* root : game.world().roots())
        managers += static_cast<int>(root->findAllInChildren<AnalyticsManager>(true).size() +
                                     root->findAllInChildren<game::firebasecall>(true).size());
    EXPECT_EQ(managers, 2);
    auto fetches = game.services().remoteConfigCalls().callsNamed("checkDependencies");
    EXPECT_EQ(fetches.size(), 1u) << "the start-up chain runs once";
}

} // namespace
