/*
 * Exercises the rating prompt by calling its button handler directly and reading the effects: lit
 * stars, stored counter, analytics events, store review calls and scene loads. The fixture starts
 * the game scene and opens the win panel before each test body, so prompt is ready to use. Time
 * moves only when a test steps it, which lets the delayed effects be checked just before and just
 * after they are due. The parameterised tests at the end build their own world instead, to check
 * the text sent to event analytics.
 */
#include "ui/Rateus.h"
#include "analytics/firebasecall.h"
#include "engine/SceneObject.h"
#include "engine/services/ServiceOverlay.h"
#include "game_core/GlobalThread.h"
#include "game_core/StoredKeys.h"
#include "game_flow/UIManager.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using game::firebasecall;
using game::GlobalThread;
using nlohmann::json;
using testing_support::GameWorld;

// The rating prompt on the win panel of the real game scene.
class RateusTest : public ::testing::Test {
protected:
    // The review service's scripted answers go in when the world is built, so a derived fixture
    // has to pass them through this constructor; its own body would run after the scene has
    // started.
    explicit RateusTest(json review = json::object()) : game(GameWorld::withAds({{"review", review}})) {
        game.startGameScene();
        showWinPanel();
    }

    // Call this again after a level load: the earlier prompt pointer belongs to the previous
    // scene.
    void showWinPanel() {
        game.uiManager().WinPanel->setActive(true);
        prompt = game.uiManager().WinPanel->findInChildren<game::Rateus>(true);
    }
    std::vector<bool> litStars() const {
        std::vector<bool> lit;
        for (const auto& star : prompt->start)
            lit.push_back(star->activeSelf());
        return lit;
    }
    size_t designCount(const std::string& name) {
        size_t count = 0;
        for (const json& call : game.services().productAnalyticsCalls().callsNamed("designEvent"))
            count += call["name"] == name;
        return count;
    }
    std::vector<std::string> reviewCalls() {
        std::vector<std::string> names;
        for (const json& call : game.services().reviewCalls().calls())
            names.push_back(call["call"]);
        return names;
    }

    GameWorld game;
    game::Rateus* prompt = nullptr;
};

TEST_F(RateusTest, TwoStarsLightTwoReportAndLoadTheNextLevelASecondLater) {
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->object().activeInHierarchy()) << "shown with the win panel";
    // Starting the scene may already have counted as a load, so the test compares against this
    // baseline and not against zero.
    const int loads = game.world().sceneLoadCount();
    prompt->Rateusbtn(2);
    EXPECT_EQ(litStars(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FALSE(prompt->rateuspop->activeSelf());
    EXPECT_FALSE(prompt->hand->activeSelf());
    EXPECT_EQ(game::readStored(game::keys::RateUsCounter), 1);
    EXPECT_EQ(designCount("Rating_Two_Star"), 1u);
    // The two steps bracket the one second wait: nothing has loaded at 0.9 s, and the load has
    // happened by 1.05 s.
    game.test().stepSeconds(0.9f);
    EXPECT_EQ(game.world().sceneLoadCount(), loads);
    game.test().stepSeconds(0.15f);
    EXPECT_EQ(game.world().sceneLoadCount(), loads + 1);
    EXPECT_EQ(GlobalThread::LevelIndexToShow(), 2);
}

TEST_F(RateusTest, ASecondTapWithinTheWaitRepeatsTheReportsButMovesOnOnce) {
    prompt->Rateusbtn(3);
    game.test().stepSeconds(0.5f);
    prompt->Rateusbtn(3);
    // Long enough to pass one second after either tap, at 1.0 s and 1.5 s, so a second advance
    // would show as level 3 instead of 2.
    game.test().stepSeconds(2.0f);
    EXPECT_EQ(designCount("Rating_Three_Star"), 2u);
    EXPECT_EQ(GlobalThread::LevelIndexToShow(), 2);
}

TEST_F(RateusTest, AnAnsweredPromptHidesItselfInLaterLevels) {
    prompt->Rateusbtn(1);
    // Passes the one second wait so that the next level loads; the win panel opened afterwards
    // belongs to the new scene.
    game.test().stepSeconds(1.1f);
    game.test().step();
    showWinPanel();
    EXPECT_FALSE(prompt->object().activeSelf());
    EXPECT_FALSE(prompt->hand->activeSelf());
}

// Answers run from 1 to 5, so 0 and 6 are the nearest values outside on each side.
TEST_F(RateusTest, OutOfRangeAnswersDoNothing) {
    prompt->Rateusbtn(0);
    prompt->Rateusbtn(6);
    EXPECT_EQ(game::readStored(game::keys::RateUsCounter), 0);
    EXPECT_EQ(litStars(), std::vector<bool>(5, false));
}

TEST_F(RateusTest, FiveStarsLightEveryStarAndAskTheStoreForItsReviewDialog) {
    prompt->Rateusbtn(5);
    EXPECT_EQ(litStars(), std::vector<bool>(5, true));
    EXPECT_TRUE(prompt->rateuspop->activeSelf());
    game.test().stepSeconds(0.5f);
    EXPECT_EQ(reviewCalls(), (std::vector<std::string>{"createManager", "requestReviewFlow", "ticketResult",
                                                       "launchReviewFlow"}));
    const auto cards = game.services().overlay().cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].kind, engine::services::ServiceOverlay::Kind::Review);
}

class RateusReviewErrorTest : public RateusTest {
protected:
    RateusReviewErrorTest() : RateusTest({{"request_error", 2}}) {}
};

TEST_F(RateusReviewErrorTest, AFailedTicketRequestEndsTheReviewSilently) {
    prompt->Rateusbtn(4);
    game.test().stepSeconds(0.5f);
    // The same calls as in the successful case up to ticketResult; launchReviewFlow is missing
    // because the request failed, and so no card appears.
    EXPECT_EQ(reviewCalls(),
              (std::vector<std::string>{"createManager", "requestReviewFlow", "ticketResult"}));
    EXPECT_TRUE(game.services().overlay().cards().empty());
}

struct RatingTextCase {
    double rateusShow;
    int stars;
    std::string event;
};

std::ostream& operator<<(std::ostream& out, const RatingTextCase& c) {
    return out << c.event;
}

class RatingTextTest : public ::testing::TestWithParam<RatingTextCase> {};

TEST_P(RatingTextTest, TheEventAnalyticsTextJoinsTheStarsAndTheRemoteValueWithoutSpaces) {
    GameWorld game;
    game.startGameScene();
    // These are static values, set by hand before the rating so that the event text is built from
    // the case's number.
    firebasecall::firebaseInitialized = true;
    firebasecall::rateus_show = GetParam().rateusShow;
    game.uiManager().WinPanel->setActive(true);
    game.uiManager().WinPanel->findInChildren<game::Rateus>()->Rateusbtn(GetParam().stars);
    // Other events may have been logged earlier, so only the latest one is compared.
    EXPECT_EQ(game.services().eventAnalyticsCalls().callsNamed("logEvent").back()["name"], GetParam().event);
}

// The remote value is a double but whole numbers appear without a fraction: 3 gives "FB_Value3",
// while 0.5 keeps its digits.
INSTANTIATE_TEST_SUITE_P(Values, RatingTextTest,
                         ::testing::Values(RatingTextCase{3, 4, "RateUS_Count :4FB_Value3"},
                                           RatingTextCase{0, 5, "RateUS_Count :5FB_Value0"},
                                           RatingTextCase{0.5, 1, "RateUS_Count :1FB_Value0.5"}));

} // namespace
