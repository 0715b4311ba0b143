/*
 * Exercises the gun skins of the real game scene: unlocking by level, switching with the arrow,
 * buying nothing but picking in the store, and the looks chosen by remote flags. A test stores its
 * progress first and then loads the scene, since unlocks and button visibility are worked out
 * while it loads. After that it acts through taps on scene objects and checks the stored keys, the
 * static selection state and the active objects together. Stored values and recorded events
 * outlast a reload within a test, and several cases load the scene twice to rely on this.
 */
#include "analytics/firebasecall.h"
#include "engine/Audio.h"
#include "engine/SceneObject.h"
#include "engine/animation/AnimationController.h"
#include "engine/ui/Text.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "player/PlayerController.h"
#include "selection/gunselection.h"
#include "support/GameWorld.h"
#include "support/SceneTaps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game::GlobalThread;
using game::gunselection;
using testing_support::GameWorld;

constexpr const char* storePath = "Canvas/Store Panel";
// The position in this list is the skin number, and it follows the same order as the rig's guns.
const char* const skinNames[] = {"Pistol", "Shotgun", "AK47", "M416"};

// The gun rig, the store and the arrow of the real game scene, used by taps.
class GunStoreTest : public ::testing::Test {
protected:
    // Looks the path up on every call. Tests that load the scene again must ask again, as an
    // earlier reference belongs to the previous scene.
    engine::SceneObject& object(const std::string& path) {
        return testing_support::sceneObject(game.world(), path);
    }
    // Sends the tap to the target's centre on the screen, so it takes the same way as a player's
    // touch and needs the target to be shown.
    void tap(engine::SceneObject& target) {
        game.test().tap(testing_support::screenCentre(game.world(), target));
    }
    engine::SceneObject& storeButton(int skin) {
        return object(std::string(storePath) + "/Buttons/" + skinNames[skin]);
    }
    gunselection& rig() { return *object("Gun Rig").find<gunselection>(); }
    // The skins whose gun models are active.
    std::vector<int> carried() {
        // Returns a list and not a single number, so that a comparison with one skin also proves
        // that no second gun was left active.
        std::vector<int> active;
        for (int skin = 0; skin < 4; ++skin)
            if (rig().guns[static_cast<size_t>(skin)]->activeSelf())
                active.push_back(skin);
        return active;
    }
    // Counts exact matches among all events recorded so far, including those from before a reload.
    size_t designCount(const std::string& name) {
        auto names = game.designEvents();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    // Both numbers are stored before the load. The shown level decides the unlocks and the index
    // picks the level; most callers pass an index one below the shown number. The count of 40 lies
    // above all levels used here.
    void startAtLevel(int shown, int index) {
        GlobalThread::LevelIndexToShow(shown);
        GlobalThread::LevelIndex(index);
        game.startGameSceneWithLevelCount(40);
    }

    GameWorld game;
};

// Expected state after one load at a shown level. The last number is the highest open skin: 0
// means the pistol alone, 3 means all four.
struct SkinUnlock {
    int shown;
    std::vector<int> unlockKeys; // firstgunUnlock, secondgunUnlock, thirdgunUnlock
    int gunNumber;
};

class SkinUnlockTest : public GunStoreTest, public ::testing::WithParamInterface<SkinUnlock> {};

TEST_P(SkinUnlockTest, OpensTheSkinsWhoseNumberTheDisplayedLevelHasPassed) {
    startAtLevel(GetParam().shown, 0);
    // The fallback of 0 makes a key that was never written compare as locked.
    std::vector<int> keys{game.store().read("firstgunUnlock", 0), game.store().read("secondgunUnlock", 0),
                          game.store().read("thirdgunUnlock", 0)};
    EXPECT_EQ(keys, GetParam().unlockKeys);
    EXPECT_EQ(gunselection::gunNumber(), GetParam().gunNumber);
    // The pistol has no entry in gunRenders, so skin 1 is found at index 0.
    for (int skin = 1; skin < 4; ++skin)
        EXPECT_EQ(rig().gunRenders[static_cast<size_t>(skin - 1)]->enabled(),
                  keys[static_cast<size_t>(skin - 1)] == 1);
}

// The rows sit on both sides of the thresholds: 10 opens nothing and 11 the first skin, 20 still
// has one and 21 has two. At 31 all three are open.
INSTANTIATE_TEST_SUITE_P(Levels, SkinUnlockTest,
                         ::testing::Values(SkinUnlock{10, {0, 0, 0}, 0}, SkinUnlock{11, {1, 0, 0}, 1},
                                           SkinUnlock{20, {1, 0, 0}, 1}, SkinUnlock{21, {1, 1, 0}, 2},
                                           SkinUnlock{31, {1, 1, 1}, 3}));

TEST_F(GunStoreTest, TheArrowStepsThroughTheUnlockedSkinsAndBackToThePistol) {
    startAtLevel(21, 20);
    EXPECT_FALSE(object("Canvas/Gameplay/Arrow Button").activeSelf())
        << "the mode was applied before the rule ran";
    // The first load stored that the store is open, but only after the buttons had been set up, so
    // the arrow needs this second load to appear.
    startAtLevel(21, 20);
    engine::SceneObject& arrow = object("Canvas/Gameplay/Arrow Button");
    ASSERT_TRUE(arrow.activeSelf()) << "shown in the guns mode from the next load on";
    std::vector<int> skins;
    // At shown level 21 the highest open skin is 2. Starting from the pistol, four presses
    // therefore give 1, 2, back to 0, and 1.
    for (int press = 0; press < 4; ++press) {
        tap(arrow);
        skins.push_back(gunselection::characterSkin());
        EXPECT_EQ(carried(), std::vector<int>{skins.back()});
        // The player's punch animator must follow the carried gun, otherwise the shot would play
        // on a hidden model.
        EXPECT_EQ(game.levelManager()._newplayerController[0]->Punchanimator.get(),
                  rig().gunAnims[static_cast<size_t>(skins.back())].get());
    }
    EXPECT_EQ(skins, (std::vector<int>{1, 2, 0, 1}));
    // These flags are named by position counted from one, so skin 1 raises secondgun.
    EXPECT_TRUE(gunselection::secondgun);
    EXPECT_FALSE(gunselection::firstgun || gunselection::thirdgun || gunselection::fourthgun);
}

TEST_F(GunStoreTest, AStoredSkinBeyondTheUnlockedOnesTakesTheArrowBackToThePistol) {
    // Skin 3 is stored although only skin 1 is open. The press must return to 0 instead of going
    // on to 4.
    gunselection::characterSkin(3);
    gunselection::gunNumber(1);
    // Written in advance so that the arrow is already shown on the first load.
    game.store().write("onstore", 1);
    startAtLevel(12, 11);
    tap(object("Canvas/Gameplay/Arrow Button"));
    EXPECT_EQ(gunselection::characterSkin(), 0);
    EXPECT_TRUE(gunselection::firstgun);
}

TEST_F(GunStoreTest, TheArrowStaysHiddenBeforeTheEleventhLevelAndInOtherModes) {
    startAtLevel(10, 9);
    EXPECT_FALSE(object("Canvas/Gameplay/Arrow Button").activeSelf());
    EXPECT_EQ(game.store().read("onstore", 0), 0);
    // Both mode keys are moved off the guns mode before the next load. The store key is still
    // written there, while the arrow and the store button stay hidden.
    game.store().write("modeNumer", 1);
    game.store().write("modeselectionno", 1);
    startAtLevel(12, 11);
    EXPECT_EQ(game.store().read("onstore", 0), 1);
    EXPECT_FALSE(object("Canvas/Gameplay/Arrow Button").activeSelf());
    EXPECT_FALSE(object("Canvas/Gameplay/Store Button").activeSelf());
}

TEST_F(GunStoreTest, TheStoreHighlightIsRaisedOncePerUnlockAndDismissedByItsTap) {
    startAtLevel(11, 10);
    // Held as a pointer because it is aimed at the new scene's object after the reload.
    engine::SceneObject* highlighter = &object("Canvas/Gameplay/Store Button/Highlighter");
    EXPECT_TRUE(highlighter->activeSelf());
    // The event counts the pistol as the first gun, so opening skin 1 is reported as gun2 and skin
    // 2 as gun3.
    EXPECT_EQ(designCount("gun2_unlocked"), 1);
    startAtLevel(11, 10);
    EXPECT_EQ(designCount("gun2_unlocked"), 1) << "a replay of the level raises it no more";
    highlighter = &object("Canvas/Gameplay/Store Button/Highlighter");
    EXPECT_TRUE(highlighter->activeSelf()) << "it waits for its tap";

    tap(object("Canvas/Gameplay/Store Button"));
    EXPECT_FALSE(highlighter->activeSelf());
    // The fallback is 1, so reading 0 proves that the tap wrote the key.
    EXPECT_EQ(game.store().read("highliterGun", 1), 0);
    startAtLevel(11, 10);
    EXPECT_FALSE(object("Canvas/Gameplay/Store Button/Highlighter").activeSelf());
    startAtLevel(21, 20);
    EXPECT_EQ(designCount("gun3_unlocked"), 1);
}

TEST_F(GunStoreTest, AStoreTapCarriesAnOpenSkinAtOnceWhileALockedOneAnswersAsLocked) {
    startAtLevel(11, 10);
    tap(object("Canvas/Gameplay/Store Button"));
    ASSERT_TRUE(object(storePath).activeSelf());
    EXPECT_EQ(game.world().audio().masterVolume(), 0.0f) << "the store is silent";
    // Gives the store a frame to bring its buttons up to date before the marks are read.
    game.test().step();
    EXPECT_TRUE(storeButton(0).findChild("Selected")->activeSelf());
    EXPECT_FALSE(storeButton(1).findChild("Lock")->activeSelf());

    tap(storeButton(1));
    EXPECT_EQ(gunselection::characterSkin(), 1);
    EXPECT_EQ(carried(), std::vector<int>{1});
    EXPECT_TRUE(storeButton(1).findChild("Selected")->activeSelf());
    EXPECT_FALSE(storeButton(0).findChild("Selected")->activeSelf());
    EXPECT_TRUE(object(std::string(storePath) + "/Previews/Shotgun").activeSelf());

    // Level 11 opens skin 1 only. The tap on skin 2 therefore leaves the choice alone and just
    // starts the animation of its lock.
    tap(storeButton(2));
    EXPECT_EQ(gunselection::characterSkin(), 1);
    EXPECT_TRUE(storeButton(2).findChild("Lock")->find<engine::AnimationController>()->enabled());

    tap(object(std::string(storePath) + "/Close"));
    EXPECT_FALSE(object(storePath).activeSelf());
    // Closing must also undo the silence set on opening.
    EXPECT_EQ(game.world().audio().masterVolume(), 1.0f);
}

class ColourVariantTest : public GunStoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ColourVariantTest, TheRemoteFlagsPickThePistolAndShotgunLooks) {
    // The flags are set before the scene loads, and the looks are read right after it without a
    // further step.
    game::firebasecall::pistol_color_test = GetParam();
    game::firebasecall::shotgun_color_test = GetParam();
    game.startGameScene();
    const bool test = GetParam();
    for (const char* place : {"Guns/Pivot/", "Canvas/Store Panel/Previews/", "Canvas/Store Panel/Buttons/"}) {
        // The store buttons keep their variants one level deeper, under Icon:
        // "Buttons/Pistol/Icon/Red" against "Previews/Pistol/Red".
        std::string icon = std::string(place).find("Buttons") != std::string::npos ? "/Icon" : "";
        EXPECT_EQ(object(place + std::string("Pistol") + icon + "/Red").activeSelf(), test) << place;
        EXPECT_EQ(object(place + std::string("Pistol") + icon + "/Blue").activeSelf(), !test) << place;
        EXPECT_EQ(object(place + std::string("Shotgun") + icon + "/Wooden").activeSelf(), test) << place;
        EXPECT_EQ(object(place + std::string("Shotgun") + icon + "/Blue").activeSelf(), !test) << place;
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, ColourVariantTest, ::testing::Bool());

TEST_F(GunStoreTest, TheKnockOutCounterShowsEveryWriteAndOutlivesAReload) {
    GlobalThread::KilledRagDolls(7);
    game.startGameScene();
    // Finds the text anew on each call, so after the reload it reads the counter of the new scene.
    auto count = [&] { return object("Canvas/Gameplay/Knockouts/Count").find<engine::Text>()->text; };
    EXPECT_EQ(count(), "7");
    // No step lies between this write and the check, so the write itself has to update the text.
    GlobalThread::KilledRagDolls(8);
    EXPECT_EQ(count(), "8");
    game.startGameScene();
    // After the reload the write must reach the new scene's text and no longer the one that was
    // replaced.
    GlobalThread::KilledRagDolls(9);
    EXPECT_EQ(count(), "9");
}

} // namespace
