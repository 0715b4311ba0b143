/*
 * Checks that hits and knock-outs work through the LevelFlow interface alone, without the game
 * scene's managers. The fixture places a single level in a bare world and can install a recording
 * flow as LevelFlow::current, which notes the calls made on it in order. Tests fire a ball, step
 * until the effect shows, then compare the recorded calls and the changed objects. The last suite
 * installs no flow at all and expects a character to go down all the same.
 */
#include "engine/Host.h"
#include "engine/animation/AnimationController.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "game_core/GlobalThread.h"
#include "game_core/LevelFlow.h"
#include "game_core/PlayerArm.h"
#include "ragdoll/CollisionDetector.h"
#include "ragdoll/GameLayers.h"
#include "ragdoll/KnockOut.h"
#include "ragdoll/characterscript.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::SceneObject;

// A level flow that records the calls the hit resolution makes on it, in order.
class RecordingLevelFlow : public game::LevelFlow {
public:
    // Both stay null until a test sets them, so the flow reports no arm and no level content by
    // default.
    game::PlayerArm* arm = nullptr;
    game::LevelContent* level = nullptr;
    // One list for every sound, vibration and panel call, so a test can compare the order as well
    // as the calls, and an empty list proves that none was made.
    std::vector<std::string> calls;

    game::PlayerArm* playerArm() const override { return arm; }
    game::LevelContent* levelContent() const override { return level; }
    void PlaypistolSound() override { calls.push_back("PlaypistolSound"); }
    void PlayshotgunSound() override { calls.push_back("PlayshotgunSound"); }
    void PlayakoneSound() override { calls.push_back("PlayakoneSound"); }
    void Playm4oneSound() override { calls.push_back("Playm4oneSound"); }
    void PlaycannnoSound() override { calls.push_back("PlaycannnoSound"); }
    void PlaybowSound() override { calls.push_back("PlaybowSound"); }
    void dieRagdoll() override { calls.push_back("dieRagdoll"); }
    void Vibrate() override { calls.push_back("Vibrate"); }
    void modeSelectionpanel() override { calls.push_back("modeSelectionpanel"); }
};

// One hit-table level alone in a world without the game scene: no level manager, no interface
// manager, only the recording level flow the hit resolution reaches.
class LevelFlowHitTest : public ::testing::Test {
protected:
    // Places the level and nothing more. Used alone it gives a scene without a running level;
    // startLevel builds on it.
    void placeLevel(const std::string& name) {
        level = game.world().instantiate(*game.library().reference("levels/hit-table/" + name).get());
    }

    void startLevel(const std::string& name) {
        placeLevel(name);
        flow = game.world().createObject("Level flow").addComponent<RecordingLevelFlow>();
        // The flow is made current, and its content and character list are set, before the first
        // step, so that whatever runs in that frame finds them.
        game::LevelFlow::current = flow;
        flow->level = level->find<game::LevelContent>();
        flow->RagDollsData = flow->level->Ragdolls;
        game.test().step();
    }

    // Objects start inactive, so that a test can read their activation as the effect of the hit.
    SceneObject& inactiveObject(const char* name) {
        SceneObject& made = game.world().createObject(name);
        made.setActive(false);
        return made;
    }

    // A small ball on the strikers' layer flying along +z at `aim`, without gravity.
    void fire(glm::vec3 aim) {
        SceneObject& made = game.world().createObject("Striker");
        made.layer = game::layers::strikers;
        made.pose.setPosition(aim - glm::vec3(0.0f, 0.0f, 1.0f));
        made.addComponent<engine::SphereCollider>()->setRadius(0.05f);
        engine::RigidBody& body = *made.addComponent<engine::RigidBody>();
        body.setMass(0.2f);
        body.setUsesGravity(false);
        body.setVelocity({0.0f, 0.0f, 10.0f});
        // No weapon flag, decal or grey material is set, so the striker keeps the component's
        // defaults for them.
        game::CollisionDetector& striker = *made.addComponent<game::CollisionDetector>();
        striker._ForceApplytoRagDoll = 20.0f;
        striker._ForceApplytoRagDollUP = 10.0f;
    }

    SceneObject* head() const {
        SceneObject* found = level;
        // Once a part is missing, the result stays null through the remaining names. Callers
        // therefore assert on it before they use it.
        for (const char* part :
             {"Character", "mixamorig:Hips", "mixamorig:Spine", "mixamorig:Spine1", "mixamorig:Head"})
            found = found ? found->findChild(part) : nullptr;
        return found;
    }

    // Gives up after 30 frames without failing, so the caller has to check the condition itself
    // afterwards.
    void stepUntil(auto done) {
        for (int frame = 0; frame < 30 && !done(); ++frame)
            game.test().step();
    }

    testing_support::GameWorld game;
    SceneObject* level = nullptr;
    RecordingLevelFlow* flow = nullptr;
};

TEST_F(LevelFlowHitTest, AHeadHitTakesTheCharacterOffTheListAndSoundsAndShakesThroughTheLevelFlow) {
    startLevel("head");
    SceneObject& bulletHits = inactiveObject("Bullet hits");
    flow->HitPartilcesBullet = &bulletHits;
    // The local variable hides the method of the same name, hence the explicit this.
    SceneObject* head = this->head();
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(flow->RagDollsData->size(), 1u);
    fire(glm::vec3(head->pose.worldMatrix() * glm::vec4(0.0f, 0.15f, 0.0f, 1.0f)));
    stepUntil([&] { return flow->RagDollsData->empty(); });
    EXPECT_TRUE(flow->RagDollsData->empty());
    // The whole list is compared: the thud comes before the vibration, and no weapon sound or
    // panel call may join them.
    EXPECT_EQ(flow->calls, (std::vector<std::string>{"dieRagdoll", "Vibrate"}));
    EXPECT_EQ(game::GlobalThread::KilledRagDolls(), 1);
    EXPECT_TRUE(bulletHits.activeSelf()) << "the bullet hit particles restarted";
}

TEST_F(LevelFlowHitTest, AStrikeOnTheGroundBringsTheArmBackAndLaysTheDirtWhereTheAimMetIt) {
    startLevel("general");
    SceneObject& dirt = inactiveObject("Surface dirt");
    flow->SurfaceDirt = &dirt;
    game::PlayerArm& arm = *game.world().createObject("Arm").addComponent<game::PlayerArm>();
    arm.dirtpos = {0.3f, 0.9f, -0.1f};
    flow->arm = &arm;
    fire(level->findChild("Ground")->pose.position());
    stepUntil([&] { return dirt.activeSelf(); });
    EXPECT_TRUE(dirt.activeSelf());
    // The position has to equal the arm's stored point exactly, so it is taken from the arm and
    // not worked out from the contact.
    EXPECT_EQ(dirt.pose.position(), arm.dirtpos);
    EXPECT_FALSE(arm.IsScalingUp) << "the arm comes back";
    // A strike on the ground changes the arm and the dirt directly, without any of the recorded
    // calls.
    EXPECT_TRUE(flow->calls.empty());
}

// A character alone in a scene, with no level running: a knock-out, by a hit on the head or by a
// drop from the web shooter's drag, still takes it down, with no list to leave and no level to tell.
enum class KnockOutWay { headHit, drop };

// The fixture is already a test class, so the parameter comes in through the interface alone;
// deriving from TestWithParam would bring in the test base a second time.
class NoLevelFlowKnockOutTest : public LevelFlowHitTest, public ::testing::WithParamInterface<KnockOutWay> {};

TEST_P(NoLevelFlowKnockOutTest, TheCharacterStillGoesDown) {
    placeLevel("head");
    game.test().step();
    // current is static and other tests set it, so the precondition is checked rather than
    // assumed.
    ASSERT_FALSE(game::LevelFlow::current);
    SceneObject* head = this->head();
    ASSERT_NE(head, nullptr);
    game::characterscript& character = *head->findInParents<game::characterscript>();
    if (GetParam() == KnockOutWay::headHit) {
        fire(glm::vec3(head->pose.worldMatrix() * glm::vec4(0.0f, 0.15f, 0.0f, 1.0f)));
        // There is no character list to watch here, so the static count of knock-outs shows when
        // the hit has landed.
        stepUntil([&] { return game::GlobalThread::KilledRagDolls() > 0; });
        EXPECT_EQ(game::GlobalThread::KilledRagDolls(), 1);
    } else {
        // The drop is called directly with the animator already off. No step follows, so the bones
        // must be loose and on their new layer as soon as the call returns.
        character.anim->setEnabled(false);
        game::KnockOut::dropped(character, character.Ragdoll_Rb, {20.0f, 10.0f}, engine::Material{});
    }
    // Makes sure that the loop below has at least one bone to check.
    ASSERT_FALSE(character.Ragdoll_Rb.empty());
    for (const engine::Ref<engine::RigidBody>& bone : character.Ragdoll_Rb) {
        ASSERT_TRUE(bone);
        EXPECT_FALSE(bone->kinematic()) << bone->object().name;
        EXPECT_EQ(bone->object().layer, game::layers::knockedOut) << bone->object().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, NoLevelFlowKnockOutTest,
                         ::testing::Values(KnockOutWay::headHit, KnockOutWay::drop), [](const auto& way) {
                             return way.param == KnockOutWay::headHit ? "HeadHit" : "Drop";
                         });

} // namespace
