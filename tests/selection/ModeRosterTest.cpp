/*
 * Checks which mode the level manager activates at a scene load and after a panel selection, and
 * at which level numbers modes unlock. The tests set stored values, the level number or the remote
 * first mode, load the game scene, and compare the active mode objects, the marker's controller,
 * the store and the reported events. Loading twice within one test stands for a returning player,
 * because the store outlives the scene.
 */
#include "selection/ModeRoster.h"
#include "analytics/firebasecall.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game_core/GlobalThread.h"
#include "game_core/StoredKeys.h"
#include "game_flow/GamePlayManager.h"
#include "player/PlayerController.h"
#include "selection/modeselection.h"
#include "selection/recttransform.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using game::firebasecall;
using game::GamePlayManager;
using game::ModeRoster;
using game::modeselection;
using testing_support::GameWorld;

class ModeRosterTest : public ::testing::Test {
protected:
    GamePlayManager& manager() { return game.levelManager(); }
    // The mode indices whose mode objects are active.
    std::vector<int> activeModes() {
        // Returns every active index rather than the first, so comparing with a one-element list
        // also proves that the other modes were switched off.
        std::vector<int> active;
        for (size_t mode = 0; mode < manager().modeSelection.size(); ++mode)
            if (manager().modeSelection[mode]->activeSelf())
                active.push_back(static_cast<int>(mode));
        return active;
    }
    // The mode events reported, in order.
    std::vector<std::string> modeEvents() {
        // Keeps both "_Mode_Selected" and "_Mode_unlocked" names, so an expected list must account
        // for unlocks as well as selections.
        std::vector<std::string> events;
        for (const std::string& name : game.designEvents())
            if (name.find("_Mode_") != std::string::npos)
                events.push_back(name);
        return events;
    }
    size_t designCount(const std::string& name) {
        auto names = game.designEvents();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    // The controller tests compare addresses: the marker must use the very object held in the
    // manager's list, not an equal one.
    game::PlayerController* markerController() { return manager().pointerr->_controller.get(); }
    game::PlayerController* controller(size_t slot) { return manager()._newplayerController[slot].get(); }
    // Stores the selection first and then has the manager apply it; the manager call takes no
    // mode, so the reverse order would apply the previous selection.
    void selectFromPanel(int mode) {
        modeselection::modeselectionno(mode);
        manager().modeSelectionpanel();
    }

    GameWorld game;
};

TEST_F(ModeRosterTest, AFreshInstallPlaysTheGunsWithTheGunMarker) {
    engine::LogCapture log;
    game.startGameScene();
    EXPECT_EQ(activeModes(), std::vector<int>{0});
    EXPECT_EQ(markerController(), controller(0));
    // The fallback is 0, so the 1 was written by this first load.
    EXPECT_EQ(game.store().read("modeNumer", 0), 1);
    EXPECT_EQ(log.count("Invalid index for swapping."), 1) << "mode_swap 0 moves nothing";
}

TEST_F(ModeRosterTest, ANewPlayerStartsInTheRemoteFirstModeAndKeepsItWhenTheValueChanges) {
    firebasecall::mode_swap = 3.7;
    game.startGameScene();
    EXPECT_EQ(modeselection::modeselectionno(), 3) << "truncated toward zero";
    EXPECT_EQ(activeModes(), std::vector<int>{3});
    EXPECT_EQ(markerController(), controller(3));

    // The first load has already settled the starting mode, so a later remote value must not move
    // the player from 3 to 5.
    firebasecall::mode_swap = 5;
    game.startGameScene();
    EXPECT_EQ(modeselection::modeselectionno(), 3);
    EXPECT_EQ(activeModes(), std::vector<int>{3});
}

class RemoteFirstModeOutsideTheRoster : public ModeRosterTest,
                                        public ::testing::WithParamInterface<double> {};

TEST_P(RemoteFirstModeOutsideTheRoster, FallsBackToTheGuns) {
    engine::LogCapture log;
    firebasecall::mode_swap = GetParam();
    game.startGameScene();
    EXPECT_EQ(manager().valuetoSwap, 0);
    EXPECT_EQ(modeselection::modeselectionno(), 0);
    EXPECT_EQ(activeModes(), std::vector<int>{0});
    EXPECT_EQ(log.count("names no mode; using mode 0"), 1);
}

// The roster has modes 0 to 7, so 8 and -1 lie just outside it. The huge values, NaN and infinity
// cannot be represented as an int, and converting them is undefined in C++, so the range has to be
// tested before the number is truncated.
INSTANTIATE_TEST_SUITE_P(Values, RemoteFirstModeOutsideTheRoster,
                         ::testing::Values(8.0, -1.0, 1e20, -1e20, std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity()));

TEST_F(ModeRosterTest, APanelSelectionAppliesTheActivationTableAndReports) {
    game.startGameScene();
    selectFromPanel(6);
    EXPECT_EQ(activeModes(), std::vector<int>{6});
    // Controller slots stop matching mode numbers here: mode 5 has no marker, and mode 6 uses slot
    // 5.
    EXPECT_EQ(markerController(), controller(5)) << "the knife has the sixth controller";

    selectFromPanel(5);
    EXPECT_EQ(activeModes(), std::vector<int>{5});
    EXPECT_FALSE(manager().pointerr->object().activeSelf()) << "the web shooter has no marker";
    // Picks a mode with a marker right after one without: the controller changes at once, but the
    // marker object is not shown again by the selection.
    selectFromPanel(1);
    EXPECT_EQ(markerController(), controller(1));
    EXPECT_FALSE(manager().pointerr->object().activeSelf()) << "the marker stays hidden until the next load";

    selectFromPanel(0);
    EXPECT_EQ(modeEvents(), (std::vector<std::string>{"Knife_Mode_Selected", "WebShooter_Mode_Selected",
                                                      "Cannon_Mode_Selected", "Guns_Mode_Selected"}));
    EXPECT_EQ(modeselection::modeselectionno(), 0);
}

TEST_F(ModeRosterTest, AStoredSelectionIsAppliedAtEverySceneLoad) {
    // Gives the store the value a first load leaves behind, so the player counts as returning and
    // the stored mode 7 is applied instead of a starting mode being chosen.
    game.store().write("modeNumer", 1);
    modeselection::modeselectionno(7);
    game.startGameScene();
    EXPECT_EQ(activeModes(), std::vector<int>{7});
    EXPECT_FALSE(manager().pointerr->object().activeSelf());
    EXPECT_TRUE(modeEvents().empty()) << "a scene load applies the mode without a selection event";
}

// One row of the unlock table. The mode index also serves as the number of unlock keys expected to
// be set once that mode opens, because lower modes have lower thresholds.
struct Unlock {
    int mode;
    const char* key;
    int threshold;
    const char* event;
};

class ModeUnlock : public ModeRosterTest, public ::testing::WithParamInterface<Unlock> {};

TEST_P(ModeUnlock, OpensAtTheFirstLevelAboveItsThresholdOnce) {
    const Unlock unlock = GetParam();
    // Sitting exactly on the threshold must not unlock: the cannon stays closed at level 50 and
    // opens at 51.
    game::GlobalThread::LevelIndexToShow(unlock.threshold);
    game.startGameScene();
    EXPECT_EQ(game.store().read(unlock.key, 0), 0);

    game::GlobalThread::LevelIndexToShow(unlock.threshold + 1);
    game.startGameScene();
    // The second load at the same level would report the unlock again if the stored key were not
    // respected; the event count below must stay 1.
    game.startGameScene();
    EXPECT_EQ(game.store().read(unlock.key, 0), 1);
    // Despite its name this key is raised by whichever mode unlocks, not just the cannon.
    EXPECT_EQ(game.store().read("highliterCannon", 0), 1);
    EXPECT_EQ(designCount(unlock.event), 1);
    // Skips entry 0, the guns, and counts the keys set to 1. For the bow at level 81 these are the
    // cannon's and the bow's, which gives 2, its mode index.
    EXPECT_EQ(
        std::count_if(ModeRoster::modes().begin() + 1, ModeRoster::modes().end(),
                      [](const game::ModeEntry& entry) { return game::readStored(*entry.unlockKey) == 1; }),
        unlock.mode)
        << "every lower mode opened on the way";
}

// Each case is named after its key; the keys hold only letters, as a test name requires, and
// differ from one another.
INSTANTIATE_TEST_SUITE_P(Thresholds, ModeUnlock,
                         ::testing::Values(Unlock{1, "cannonUnlock", 50, "Cannon_Mode_unlocked"},
                                           Unlock{2, "bowUnlock", 80, "Bow_Mode_unlocked"},
                                           Unlock{3, "SlingShotUnlock", 110, "SlingShot_Mode_unlocked"},
                                           Unlock{4, "shurikenUnlock", 150, "shuriken_Mode_unlocked"},
                                           Unlock{5, "SpiderWeb", 200, "SpiderWeb_Mode_unlocked"},
                                           Unlock{6, "knifeUnlock", 270, "knife_Mode_unlocked"},
                                           Unlock{7, "rope", 350, "rope_Mode_unlocked"}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(ModeRosterTest, ANumberFarPastSeveralThresholdsUnlocksThemAllInOrder) {
    // Level 151 is above 50, 80, 110 and 150 but not 200, so modes 1 to 4 open in a single load
    // and mode 5 stays closed.
    game::GlobalThread::LevelIndexToShow(151);
    game.startGameScene();
    EXPECT_EQ(manager().index, 4) << "the highest mode unlocked";
    EXPECT_EQ(modeEvents(), (std::vector<std::string>{"Cannon_Mode_unlocked", "Bow_Mode_unlocked",
                                                      "SlingShot_Mode_unlocked", "shuriken_Mode_unlocked"}));
    EXPECT_EQ(game.store().read("SpiderWeb", 0), 0);
}

} // namespace
