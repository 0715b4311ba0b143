/*
 * Drives the mode panel of the loaded game scene by simulated taps, then checks scene objects'
 * active flags, the stored selection and the design events recorded by the services. Each test
 * owns a fresh GameWorld and sets stored or remote values before startGameScene, because the load
 * and its first frame act on them. A test that loads the scene a second time keeps the same store
 * and event record, which is how "once only" behaviour is checked.
 */
#include "analytics/firebasecall.h"
#include "engine/SceneObject.h"
#include "engine/animation/AnimationController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "selection/modeselection.h"
#include "selection/modeselectionbuttonhandleer.h"
#include "support/GameWorld.h"
#include "support/SceneTaps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game::firebasecall;
using game::modeselection;
using testing_support::GameWorld;

constexpr const char* panelPath = "Canvas/Mode Selection Panel";

// The mode panel of the real game scene, opened and used by taps.
class ModePanelTest : public ::testing::Test {
protected:
    // Looks the path up at every call. After another startGameScene, call it again instead of
    // keeping a reference, since the load builds the scene's objects anew.
    engine::SceneObject& object(std::string_view path) {
        return testing_support::sceneObject(game.world(), path);
    }
    engine::SceneObject& modeButton(std::string_view name) {
        return object(std::string(panelPath) + "/Card/" + std::string(name));
    }
    // Touches the screen position of the target's centre rather than calling its handler, so the
    // target has to be on screen for the tap to reach it.
    void tap(engine::SceneObject& target) {
        game.test().tap(testing_support::screenCentre(game.world(), target));
    }
    void openPanel() { tap(object("Canvas/Gameplay/Mode Button")); }
    engine::SceneObject& panel() { return object(panelPath); }
    // Modes are numbered by their place in the level manager's list: 0 guns, 1 cannon, 2 bow, 3
    // slingshot in these tests.
    bool modeActive(size_t mode) { return game.levelManager().modeSelection[mode]->activeSelf(); }
    size_t designCount(const std::string& name) {
        // designEvents returns a new vector, so it is held in a local; begin and end taken from
        // two calls would belong to different vectors.
        auto names = game.designEvents();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    std::string slotLabel(engine::SceneObject& button) {
        return button.findChild("Slot")->findChild("Label")->find<engine::Text>()->text;
    }

    GameWorld game;
};

TEST_F(ModePanelTest, TheModeButtonOpensThePanelAndAnOpenModeIsPickedByItsTap) {
    // Written before the load so that the cannon is open in the panel, while the bow, whose key is
    // left unset, serves as the locked counterpart.
    game.store().write("cannonUnlock", 1);
    game.startGameScene();
    openPanel();
    ASSERT_TRUE(panel().activeSelf());
    game.test().step();
    EXPECT_FALSE(modeButton("Cannon").findChild("Lock")->activeSelf());
    EXPECT_TRUE(modeButton("Bow").findChild("Lock")->activeSelf());

    tap(modeButton("Cannon"));
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(modeActive(1));
    EXPECT_FALSE(modeActive(0));
    // Without an argument modeselectionno reads the stored selection; with one it writes it.
    EXPECT_EQ(modeselection::modeselectionno(), 1);
    EXPECT_EQ(designCount("Cannon_Mode_Selected"), 1);
}

TEST_F(ModePanelTest, ALockedModeAnswersWithItsAnimationAndStaysUnselected) {
    game.startGameScene();
    openPanel();
    game.test().step();
    engine::SceneObject& lock = *modeButton("Bow").findChild("Lock");
    tap(modeButton("Bow"));
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(modeselection::modeselectionno(), 0);
    EXPECT_TRUE(lock.find<engine::AnimationController>()->enabled());
    // Together the two checks bound the animation: it runs right after the tap and has been
    // switched off again by 1.1 seconds.
    game.test().stepSeconds(1.1f);
    EXPECT_FALSE(lock.find<engine::AnimationController>()->enabled());
    EXPECT_EQ(designCount("Bow_Mode_Selected"), 0);
}

TEST_F(ModePanelTest, TheCloseButtonKeepsTheModeAndSendsNothing) {
    game.startGameScene();
    openPanel();
    tap(object(std::string(panelPath) + "/Card/Close"));
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(modeActive(0));
    // The guns are already the active mode here, so a close that counted as picking the current
    // mode would show up as one event.
    EXPECT_EQ(designCount("Guns_Mode_Selected"), 0);
}

// The slingshot's button takes the first slot and its look; the guns button takes the slingshot's
// place, its slot label and its unlock key, while each button still selects its own mode.
TEST_F(ModePanelTest, TheRemoteFirstModeTakesTheFirstSlotOfTheFreshPlayersPanel) {
    firebasecall::mode_swap = 3;
    game.startGameScene();
    // Buttons are found by object name, which stays with the mode, so the positions below show
    // which place each one has moved to.
    engine::SceneObject& guns = modeButton("Guns");
    engine::SceneObject& slingshot = modeButton("Slingshot");
    EXPECT_EQ(slingshot.find<engine::UiRect>()->anchoredPosition, glm::vec2(-260, 650));
    EXPECT_EQ(guns.find<engine::UiRect>()->anchoredPosition, glm::vec2(260, 410));
    EXPECT_TRUE(slingshot.findChild("First Slot")->activeSelf());
    EXPECT_FALSE(slingshot.findChild("Slot")->activeSelf());
    EXPECT_TRUE(guns.findChild("Slot")->activeSelf());
    // The slingshot's unlock threshold is 110 and a mode opens at the first level above it, hence
    // 111.
    EXPECT_EQ(slotLabel(guns), "LEVEL 111");
    EXPECT_TRUE(guns.find<game::modeselectionbuttonhandleer>()->slingshot);
    EXPECT_FALSE(slingshot.find<game::modeselectionbuttonhandleer>()->slingshot);

    openPanel();
    game.test().step();
    EXPECT_FALSE(slingshot.findChild("Lock")->activeSelf()) << "the first slot is always open";
    EXPECT_TRUE(guns.findChild("Lock")->activeSelf()) << "the guns now open with the slingshot's key";
    EXPECT_TRUE(modeActive(3));
}

TEST_F(ModePanelTest, TheTutorialHandShowsUntilThePlayerPicksOnce) {
    // With this switch set the panel is already open after the load, so the first half of the test
    // needs no tap on the mode button.
    firebasecall::mode_test = true;
    game.startGameScene();
    ASSERT_TRUE(panel().activeSelf()) << "the panel opens at level start";
    game.test().step();
    engine::SceneObject& hand = object(std::string(panelPath) + "/Card/Hand");
    EXPECT_TRUE(hand.activeSelf());
    tap(modeButton("Guns"));
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_EQ(game::GlobalThread::ismodetestpanelshowed(), 1);
    EXPECT_EQ(designCount("mode_panelbtn_clicked"), 1);
    EXPECT_EQ(designCount("Guns_Mode_Selected"), 1);

    game.startGameScene();
    EXPECT_FALSE(panel().activeSelf());
    openPanel();
    game.test().step();
    tap(modeButton("Guns"));
    // The record spans both scene loads, so a count still at 1 means the second pick sent nothing;
    // a repeat would have made it 2.
    EXPECT_EQ(designCount("mode_panelbtn_clicked"), 1);
}

TEST_F(ModePanelTest, AnUnlockRaisesTheHighlighterUntilTheModeButtonIsTapped) {
    // Level 51 is the first above the cannon's threshold of 50, so this load unlocks exactly one
    // mode.
    game::GlobalThread::LevelIndexToShow(51);
    game.startGameScene();
    engine::SceneObject& highlighter = object("Canvas/Gameplay/Mode Button/Highlighter");
    EXPECT_TRUE(highlighter.activeSelf());
    EXPECT_FALSE(object("Canvas/New Mode Panel").activeSelf());
    game.startGameScene();
    EXPECT_TRUE(object("Canvas/Gameplay/Mode Button/Highlighter").activeSelf()) << "it waits across levels";

    openPanel();
    EXPECT_FALSE(object("Canvas/Gameplay/Mode Button/Highlighter").activeSelf());
    // The fallback is 1, so reading 0 proves that the tap stored a 0 and not merely that the key
    // is absent.
    EXPECT_EQ(game.store().read("highliterCannon", 1), 0);
    game.startGameScene();
    EXPECT_FALSE(object("Canvas/Gameplay/Mode Button/Highlighter").activeSelf());
}

TEST_F(ModePanelTest, UnderTheRemoteSwitchAnUnlockShowsTheNewModePanelWhoseButtonSelectsIt) {
    firebasecall::show_modeunlockpanel = true;
    // Level 81 passes both 50 and 80, so the cannon and the bow unlock in the same load; the panel
    // is expected to present the bow, the higher of the two.
    game::GlobalThread::LevelIndexToShow(81);
    game.startGameScene();
    engine::SceneObject& newMode = object("Canvas/New Mode Panel");
    ASSERT_TRUE(newMode.activeSelf());
    EXPECT_FALSE(object("Canvas/Gameplay/Mode Button/Highlighter").activeSelf());
    EXPECT_EQ(object("Canvas/New Mode Panel/Card/Mode Icon").find<engine::Image>()->icon, "bow");

    tap(object("Canvas/New Mode Panel/Card/Try"));
    EXPECT_FALSE(newMode.activeSelf());
    EXPECT_TRUE(modeActive(2));
    EXPECT_EQ(designCount("Bow_Mode_Selected"), 1);
    game.startGameScene();
    EXPECT_FALSE(object("Canvas/New Mode Panel").activeSelf()) << "shown once per unlock";
}

} // namespace
