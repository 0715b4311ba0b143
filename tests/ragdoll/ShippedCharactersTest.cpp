/*
 * Plays the shipped levels in a complete game world and checks that the figures stand, turn to the
 * aim pointer and let the level finish. A test writes the level index before it starts the game
 * scene, because that index selects what is loaded, and then reaches the characters through the
 * level manager. The last test drives the animation blend through a flag on the manager instead of
 * calling the character directly.
 */
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/animation/AnimationController.h"
#include "engine/physics/RigidBody.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/LevelData.h"
#include "game_flow/UIManager.h"
#include "ragdoll/RagDollData.h"
#include "ragdoll/characterscript.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using game::GlobalThread;
using testing_support::GameWorld;

class ShippedCharactersTest : public ::testing::TestWithParam<int> {
protected:
    GameWorld game;
};

// Every shipped level stands its characters animated, turns their heads toward the aim pointer,
// and completes once its characters are knocked out (here by hand).
TEST_P(ShippedCharactersTest, CharactersStandAnimatedLookAtTheAimAndTheLevelStillCompletes) {
    // Opened before the scene starts, so that faults logged while loading count too.
    engine::LogCapture log;
    // With an argument LevelIndex writes the stored index, without one it reads it, as at the end
    // of this test.
    GlobalThread::LevelIndex(GetParam());
    game.startGameScene();
    game.waitForCharacterList();
    game::GamePlayManager& manager = game.levelManager();
    // Without this check an empty list would skip the loop below and prove nothing.
    ASSERT_FALSE(manager.RagDollsData->empty());
    manager.Pointer->pose.setPosition({0.0f, 1.2f, -4.0f});
    // Leaves the heads time to turn toward the pointer's new place.
    game.test().stepSeconds(0.5f);
    for (const auto& character : *manager.RagDollsData) {
        ASSERT_TRUE(character);
        engine::SceneObject* head = character->anim->lookAtHead.get();
        ASSERT_NE(head, nullptr);
        EXPECT_GT(head->pose.position().y, 0.4f) << "standing";
        glm::vec3 forward = head->pose.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        glm::vec3 toPointer = glm::normalize(manager.Pointer->pose.position() - head->pose.position());
        // Both vectors have length one, so 0.95 allows about 18 degrees between the gaze and the
        // line to the pointer.
        EXPECT_GT(glm::dot(forward, toPointer), 0.95f) << character->object().name << " looks at the aim";
        EXPECT_TRUE(character->bodyskin && character->headskin);
    }
    for (const engine::LogLine& line : log.lines())
        EXPECT_NE(line.level, engine::LogLevel::Fault) << line.text;
    game.knockOutEveryone();
    game.test().step();
    // One step after the knock-outs is enough to complete the level; started at index 2, it must
    // then read 3.
    EXPECT_EQ(GlobalThread::LevelIndex(), GetParam() + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedCharactersTest, ::testing::Values(0, 1, 2));

TEST(ShippedRagdollBodyTest, TheThirdLevelsRagdollBodyStandsAnimatedAndJoinsTheLookAtList) {
    GameWorld game;
    // Indices count from zero, so 2 is the third level.
    GlobalThread::LevelIndex(2);
    game.startGameScene();
    game.test().stepSeconds(1.0f);
    game::GamePlayManager& manager = game.levelManager();
    ASSERT_EQ(manager.RagDollLookatList.size(), 1u);
    engine::SceneObject& body = *manager.RagDollLookatList.front();
    auto* data = body.find<game::RagDollData>();
    EXPECT_EQ(data->HeadToLookAt.get(), manager.Pointer.get());
    EXPECT_NEAR(body.pose.position().y, -0.9f, 0.05f) << "standing on the floor";
    EXPECT_TRUE(data->RagDollRb.front()->kinematic());
}

// The level manager steps the featured character's blend while its flag is up, and lowers the
// flag when the blend has finished.
TEST(LevelBlendStepTest, TheLevelManagerBlendsTheFeaturedCharacterOnceThenWaits) {
    GameWorld game;
    game.startGameScene();
    game.waitForCharacterList();
    game::GamePlayManager& manager = game.levelManager();
    game::characterscript& featured = *manager.RagDollsData->front();
    // The blend works on the character named here, so it is set before the flag goes up.
    game.uiManager()._leveldata->charScript = &featured;
    manager.increaseValue = true;
    game.test().stepSeconds(0.5f);
    EXPECT_GT(featured.anim->getFloat("animChange"), 0.2f);
    EXPECT_TRUE(manager.increaseValue);
    // Together with the first half second this makes 1.1 seconds, long enough for the blend to end
    // and lower the flag.
    game.test().stepSeconds(0.6f);
    EXPECT_FALSE(manager.increaseValue);
    EXPECT_FLOAT_EQ(featured.anim->getFloat("animChange"), featured.currentValue);
    // Finishing has already raised the target for the next blend, which must then stay as it is
    // while the flag is down.
    EXPECT_FLOAT_EQ(featured.targetValue, 0.6f);
    game.test().stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(featured.targetValue, 0.6f) << "nothing blends until the flag is raised again";
}

} // namespace
