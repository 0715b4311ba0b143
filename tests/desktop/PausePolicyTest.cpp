/*
 * Runs strings of window and player events through the pause policy and checks whether the game
 * ends up paused and whether escape asked to quit. Each letter of a case becomes one call, in
 * order, on a fresh policy. The cases show that the player's pause, lost focus and minimising are
 * separate reasons to pause, and the game runs only when none of them holds.
 */
#include "desktop/PausePolicy.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using desktop::PausePolicy;

// One sequence of events with the state expected after the last of them.
struct PauseCase {
    const char* name;
    bool pauseOnFocusLoss;
    std::string events; // e escape, r resume press, l focus lost, g focus gained, m minimised, s restored
    bool paused;
    bool quit;
};

class PausePolicyTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PausePolicyTest, EventsDecideWhetherTheGameRuns) {
    const PauseCase& c = GetParam();
    PausePolicy policy(c.pauseOnFocusLoss);
    bool quit = false;
    for (char event : c.events) {
        switch (event) {
        case 'e':
            // Each escape overwrites the result, so quit tells the outcome of the last one: "ee"
            // ends true, "e" false.
            quit = policy.escape() == PausePolicy::EscapeOutcome::Quit;
            break;
        case 'r':
            policy.resumeByPlayer();
            break;
        case 'l':
            policy.focusLost();
            break;
        case 'g':
            policy.focusGained();
            break;
        case 'm':
            policy.minimised();
            break;
        case 's':
            policy.restored();
            break;
        default:
            FAIL() << "unknown event " << event;
        }
    }
    EXPECT_EQ(policy.paused(), c.paused);
    EXPECT_EQ(quit, c.quit);
}

// In "mlg" the focus returns but the window is still minimised, so the pause stays until the s of
// "mlgs". In "le" the escape is the player's first, so it adds a pause of its own instead of
// quitting.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PausePolicyTest,
    ::testing::Values(PauseCase{"EscapePauses", true, "e", true, false},
                      PauseCase{"ASecondEscapeQuits", true, "ee", true, true},
                      PauseCase{"AResumeBetweenStartsOver", true, "ere", true, false},
                      PauseCase{"FocusLossPauses", true, "l", true, false},
                      PauseCase{"FocusReturnResumes", true, "lg", false, false},
                      PauseCase{"FocusLossIgnoredWhenSwitchedOff", false, "l", false, false},
                      PauseCase{"MinimisingPausesEvenWhenFocusLossDoesNot", false, "m", true, false},
                      PauseCase{"FocusBackWhileMinimisedStaysPaused", true, "mlg", true, false},
                      PauseCase{"RestoredAndFocusedRuns", true, "mlgs", false, false},
                      PauseCase{"FocusReturnKeepsThePlayersPause", true, "elg", true, false},
                      PauseCase{"AResumePressDoesNotEndAFocusPause", true, "lr", true, false},
                      PauseCase{"EscapeAfterAFocusPauseOnlyPauses", true, "le", true, false}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST(PausePolicyPressTest, OnlyAPressThatEndsThePlayersPauseIsSpent) {
    PausePolicy policy(true);
    // Nothing is paused yet, so the press ends no pause and is not spent.
    EXPECT_FALSE(policy.resumeByPlayer());
    policy.escape();
    EXPECT_TRUE(policy.pausedByPlayer());
    EXPECT_TRUE(policy.resumeByPlayer());
    EXPECT_FALSE(policy.paused());
}

} // namespace
