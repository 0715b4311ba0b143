/*
 * Plays whole levels through the game scene and checks what the player sees and what the store
 * keeps. A test usually sets the stored counters, starts the scene, waits for the character list,
 * knocks everyone out and then steps time past the delays of the win sequence. Two counters run
 * side by side: LevelIndex picks the level and wraps at the end of the list, while
 * LevelIndexToShow is the number on screen and keeps growing. Counters must be set before the
 * scene starts, because the start chooses the level from them.
 */
#include "analytics/firebasecall.h"
#include "engine/Audio.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game_core/GlobalThread.h"
#include "game_core/StoredKeys.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/LevelData.h"
#include "game_flow/UIManager.h"
#include "player/PlayerController.h"
#include "player/WebHandInputManager.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace {

using game::GlobalThread;
using testing_support::GameWorld;

class LevelFlowTest : public ::testing::Test {
protected:
    // Needs a started scene with a level in play, since it follows _templevel without a check.
    std::string levelName() { return game.uiManager()._templevel->name; }
    // The number of shipped levels, from a first start of the game scene.
    int levelCount() {
        game.startGameScene();
        return static_cast<int>(game.uiManager().Levels.size());
    }
    // The name a level template gives its root, which the played level takes.
    std::string shippedName(size_t index) {
        // Needs a started scene, and at() throws for an index past the list.
        return game.uiManager().Levels.at(index).get()->objects().front().name;
    }

    GameWorld game;
};

TEST_F(LevelFlowTest, AFreshInstallPlaysTheFirstLevelWithItsOnboarding) {
    game.startGameScene();
    game::UIManager& ui = game.uiManager();
    EXPECT_EQ(levelName(), shippedName(0));
    EXPECT_TRUE(ui.level1onboarding->activeSelf());
    EXPECT_FALSE(ui.alllevelsonboarding->activeSelf());
    EXPECT_FALSE(game.levelManager().Pointer_2D->object().activeSelf());
    EXPECT_EQ(ui.Levelno->text, "LEVEl 1");
    EXPECT_EQ(game.world().time().targetFrameRate(), 60);
    EXPECT_EQ(game.world().audio().masterVolume(), 1.0f);
}

// A copy of the shipped content whose first level file is broken.
class BrokenLevelTest : public ::testing::Test {
protected:
    BrokenLevelTest() {
        std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, content.path(),
                              std::filesystem::copy_options::recursive);
        // The objects array is never closed, so the file fails as JSON before any rule about
        // levels can apply.
        std::ofstream(content / "levels" / "level1.json", std::ios::trunc)
            << R"({"kind": "template", "objects": [)";
    }

    testing_support::TempDir content;
};

TEST_F(BrokenLevelTest, IsSkippedWithItsMessageAndTheNextGoodLevelPlays) {
    // Opened before the world is built, so the message about the broken file is caught whenever
    // the loading happens.
    engine::LogCapture log;
    GameWorld game(GameWorld::quickServices(), content.path());
    game.startGameScene();
    EXPECT_EQ(game.uiManager()._templevel->name, game.uiManager().Levels.at(1).get()->objects().front().name);
    EXPECT_EQ(GlobalThread::LevelIndex(), 1) << "the stored index names the level played";
    EXPECT_EQ(log.count("levels/level1.json: not valid JSON"), 1);
    // If level 3 had been parsed already, asking for it below would leave this count unchanged.
    const int parsedToPlay = game.library().parseCount();
    ASSERT_NE(game.library().reference("levels/level3").get(), nullptr);
    EXPECT_GT(game.library().parseCount(), parsedToPlay) << "level 3 waits until it is played";
}

// Counters at the very top of the int range, as a damaged or hand-edited store may hold them.
TEST_F(LevelFlowTest, CountersAtTheTopOfTheirRangeCompleteALevelWithoutOverflowing) {
    // Written straight into the store, past the accessors, as a damaged save would be. The stored
    // index restarts at 0 and advances to 1, while the displayed number stays at counterMax when
    // the level is completed.
    game.store().write("LevelIndex", INT_MAX);
    game.store().write("LevelIndex_toshow", INT_MAX);
    game.startGameScene();
    EXPECT_EQ(levelName(), shippedName(0)) << "an index past the level list starts over";
    game.waitForCharacterList();
    game.knockOutEveryone();
    game.test().stepSeconds(2.5f);
    EXPECT_EQ(GlobalThread::LevelIndex(), 1);
    EXPECT_EQ(GlobalThread::LevelIndexToShow(), game::counterMax);
}

TEST_F(LevelFlowTest, TheCharacterListAndControllersArriveAfterTheirDelays) {
    game.startGameScene();
    game::GamePlayManager& manager = game.levelManager();
    EXPECT_EQ(manager.RagDollsData, nullptr);
    // The list arrives within 0.1 s, but the controllers are still off then and come on by 0.5 s
    // in all.
    game.test().stepSeconds(0.1f);
    ASSERT_NE(manager.RagDollsData, nullptr);
    EXPECT_EQ(manager.RagDollsData, game.uiManager()._leveldata->Ragdolls)
        << "the very list object, not a copy";
    EXPECT_FALSE(manager._webControllerr->enabled());
    game.test().stepSeconds(0.4f);
    EXPECT_TRUE(manager._webControllerr->enabled());
    EXPECT_TRUE(manager._ropeController->enabled());
    EXPECT_TRUE(manager._playerController->acceptsInput());
}

TEST_F(LevelFlowTest, CompletingALevelShowsTheWinPanelAdvancesBothCountersAndReloads) {
    game.startGameScene();
    game.waitForCharacterList();
    game.knockOutEveryone();
    game.test().step();
    // The counters move at different moments: the index now, the displayed number only once the
    // win delay has run out. Between the two the store holds index 1 beside displayed level 1.
    EXPECT_EQ(GlobalThread::LevelIndex(), 1) << "the stored index advances in the completing frame";
    EXPECT_EQ(GlobalThread::LevelIndexToShow(), 1);
    game.test().step();
    game::UIManager& ui = game.uiManager();
    EXPECT_TRUE(ui.WinPanel->activeSelf());
    EXPECT_FALSE(ui.Gameplay->activeSelf());

    int loads = game.world().sceneLoadCount();
    // Covers the wait between the win panel and the reload, which also raises the displayed number
    // from 1 to 2.
    game.test().stepSeconds(2.0f);
    EXPECT_EQ(game.world().sceneLoadCount(), loads + 1);
    EXPECT_EQ(GlobalThread::LevelIndexToShow(), 2);
    game.test().step();
    EXPECT_EQ(levelName(), shippedName(1));
    EXPECT_EQ(game.uiManager().Levelno->text, "LEVEl 2");
    EXPECT_TRUE(game.uiManager().level2onboarding->activeSelf());
}

TEST_F(LevelFlowTest, CompletingTheLastLevelWrapsTheStoredIndexButNotTheDisplayedNumber) {
    // With 10 levels, last is 9 and the displayed number starts at 10. Completing the level takes
    // the index back to 0 and the displayed number to 11, which is last + 2.
    const int last = levelCount() - 1;
    GlobalThread::LevelIndex(last);
    GlobalThread::LevelIndexToShow(last + 1);
    game.startGameScene();
    EXPECT_EQ(levelName(), shippedName(last));
    EXPECT_TRUE(game.uiManager().alllevelsonboarding->activeSelf())
        << "the resume at creation shows it from index 2 on";
    game.waitForCharacterList();
    game.knockOutEveryone();
    game.test().stepSeconds(2.2f);
    EXPECT_EQ(GlobalThread::LevelIndex(), 0);
    EXPECT_EQ(GlobalThread::LevelIndexToShow(), last + 2);
    game.test().step();
    EXPECT_EQ(levelName(), shippedName(0));
    EXPECT_EQ(game.uiManager().Levelno->text, "LEVEl " + std::to_string(last + 2));
}

TEST_F(LevelFlowTest, ALevelCompletesOnceHoweverLongItsListStaysEmpty) {
    game.startGameScene();
    game.waitForCharacterList();
    game.knockOutEveryone();
    // The list stays empty for all five frames, so a completion repeated each frame would push the
    // index past 1. The cleared once flag marks the level as already completed.
    game.test().step(5);
    EXPECT_EQ(GlobalThread::LevelIndex(), 1);
    EXPECT_FALSE(game.levelManager().once);
}

TEST_F(LevelFlowTest, NoCompletionBeforeTheListIsAssigned) {
    game.startGameScene();
    // Empties the very list the manager will be given later. Until that assignment the manager
    // holds null, which must not count as everyone being knocked out.
    game.uiManager()._leveldata->Ragdolls->clear();
    game.test().step();
    EXPECT_EQ(GlobalThread::LevelIndex(), 0);
    game.test().stepSeconds(0.1f);
    EXPECT_EQ(GlobalThread::LevelIndex(), 1)
        << "an empty list completes at the first late tick after the assignment";
}

TEST_F(LevelFlowTest, LateLevelsWithTheContinuePanelWaitForThePlayer) {
    game::firebasecall::complete_panel = true;
    GlobalThread::LevelIndex(2);
    game.startGameScene();
    game::UIManager& ui = game.uiManager();
    ui.Levels.resize(20, ui.Levels.front()); // a longer list, so the advanced index can pass 10
    // Raised after the start, so the scene is built from the level at index 2 while the completion
    // works from 11.
    GlobalThread::LevelIndex(11);
    game.waitForCharacterList();
    game.knockOutEveryone();
    int loads = game.world().sceneLoadCount();
    // The two steps bracket the delay: nothing shows at 1.9 s, and the panel is up by 2.1 s.
    game.test().stepSeconds(1.9f);
    EXPECT_FALSE(ui.WinPanel->activeSelf());
    EXPECT_FALSE(ui.WinPanelBtn->activeSelf());
    game.test().stepSeconds(0.2f);
    EXPECT_TRUE(ui.WinPanelBtn->activeSelf());
    game.test().stepSeconds(5.0f);
    EXPECT_EQ(game.world().sceneLoadCount(), loads) << "nothing moves on without the player";

    engine::SceneObject* continueButton = ui.WinPanelBtn->findChild("Continue");
    ASSERT_NE(continueButton, nullptr);
    glm::vec2 screen = game.world().input().screenSize();
    engine::UiRect::Rect rect = continueButton->find<engine::UiRect>()->screenRect(screen);
    // The midpoint of the button's rectangle in screen coordinates, so the tap goes through real
    // touch handling instead of calling the click handler.
    game.test().tap((rect.min + rect.max) * 0.5f);
    game.test().step();
    EXPECT_EQ(game.world().sceneLoadCount(), loads + 1) << "the continue button ends the level";
    // This test never sets the displayed number, so it goes from its default of 1 to 2.
    EXPECT_EQ(GlobalThread::LevelIndexToShow(), 2);
}

TEST_F(LevelFlowTest, EarlyLevelsIgnoreTheContinuePanel) {
    game::firebasecall::complete_panel = true;
    game.startGameScene();
    game.waitForCharacterList();
    game.knockOutEveryone();
    // The index only advances from 0 to 1 here, so the ordinary win panel appears without the long
    // wait, even with the flag on.
    game.test().step(2);
    EXPECT_TRUE(game.uiManager().WinPanel->activeSelf());
}

TEST_F(LevelFlowTest, TheNewCharacterVariantPlaysOnlyBeforeDisplayedLevel30) {
    game::firebasecall::new_character = true;
    for (int shown : {29, 30}) {
        // The index is the same in both rounds, so the displayed number alone decides which
        // character is used.
        GlobalThread::LevelIndex(1);
        GlobalThread::LevelIndexToShow(shown);
        game.startGameScene();
        game::LevelData& level = *game.uiManager()._leveldata;
        bool usesNew = shown < 30;
        EXPECT_EQ(level.newCharacter->activeSelf(), usesNew) << "displayed level " << shown;
        EXPECT_EQ(level.oldCharacter->activeSelf(), !usesNew) << "displayed level " << shown;
        // Compares the list objects themselves: the level must track the character it shows, or
        // knocking that one out would not empty the list.
        EXPECT_EQ(level.Ragdolls, usesNew ? level.newcharacterRagdoll : level.oldcharacterRagdoll);
    }
}

TEST_F(LevelFlowTest, EveryLevelStartsWithTheCannonBackground) {
    game.startGameScene();
    game::LevelData& level = *game.uiManager()._leveldata;
    EXPECT_FALSE(level.gunbg->activeSelf());
    EXPECT_TRUE(level.cannonbg->activeSelf());
    EXPECT_EQ(level.cannonbg->pose.localScale(), glm::vec3(12.19657f, 1.0f, 20.0f));
    EXPECT_EQ(level.cannonbg->child(0)->pose.localPosition(), glm::vec3(0.0f, 10.0f, 2.0f));

    game::firebasecall::background_status = false;
    level.changeBg();
    EXPECT_TRUE(level.gunbg->activeSelf())
        << "the guns mode shows the gun background unless the remote flag says not";
}

TEST_F(LevelFlowTest, SoundOffSilencesTheLevel) {
    // Set before the start, because the volume is checked straight after it without a further
    // frame.
    GlobalThread::IsSoundOn(0);
    game.startGameScene();
    EXPECT_EQ(game.world().audio().masterVolume(), 0.0f);
}

TEST_F(LevelFlowTest, AStoredIndexPastTheLevelListStartsOverAtTheFirstLevel) {
    const int count = levelCount();
    // Covers the first index past the end, one far beyond it, a negative one and the largest int.
    // With 10 levels the valid indices are 0 to 9, and the first two values are 10 and 64.
    for (int stored : {count, count + 54, -4, INT_MAX}) {
        GlobalThread::LevelIndex(stored);
        // A new capture in each round, so a warning from an earlier value cannot satisfy the check
        // for this one.
        engine::LogCapture log;
        game.startGameScene();
        EXPECT_EQ(levelName(), shippedName(0)) << "stored " << stored;
        EXPECT_EQ(GlobalThread::LevelIndex(), 0);
        EXPECT_TRUE(log.contains("outside")) << "a warning names the repair";
        EXPECT_TRUE(game.uiManager().level1onboarding->activeSelf()) << "stored " << stored;
        EXPECT_FALSE(game.uiManager().alllevelsonboarding->activeSelf())
            << "only the first level's onboarding shows, stored " << stored;
    }
}

// A pinned level is found by its file, with or without the folder, or by its root object's name.
TEST_F(LevelFlowTest, APinnedLevelIsFoundByItsFileOrByTheNameOfItsRoot) {
    game.startGameScene();
    const game::UIManager& ui = game.uiManager();
    // The result is a position counted from 0, so level2 gives 1, and -1 means that nothing
    // matched.
    EXPECT_EQ(ui.levelIndexNamed("levels/level2"), 1);
    EXPECT_EQ(ui.levelIndexNamed("level3"), 2);
    EXPECT_EQ(ui.levelIndexNamed(shippedName(4)), 4);
    EXPECT_EQ(ui.levelIndexNamed("level0"), -1);
}

TEST_F(LevelFlowTest, TheLevelCameraReplacesTheMainCamera) {
    GlobalThread::LevelIndex(2);
    game.startGameScene();
    game::GamePlayManager& manager = game.levelManager();
    game::LevelData& level = *game.uiManager()._leveldata;
    // The manager must hold the level's own camera object. The scene's Main Camera is gone from
    // the roots, so a lookup by that name finds nothing in such a level.
    EXPECT_EQ(manager.MainCamera.get(), level.Cam.get());
    EXPECT_NE(manager.CameraAnim, nullptr);
    EXPECT_FALSE(game.world().findRoot("Main Camera"));

    game.waitForCharacterList();
    game.knockOutEveryone();
    game.test().step(2);
    // Completing the level turns off its listed particles and takes the confetti from the level
    // itself.
    EXPECT_FALSE(level.ParticlestoOFF.front()->activeSelf());
    EXPECT_EQ(manager.ConfettiParent.get(), level.LevelCompleteConfetti.get());
}

} // namespace
