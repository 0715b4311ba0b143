/*
 * Tests the character script and the eye randomiser on a small character built in code, without
 * the shipped content. The fixture opens construction and leaves it open, so a test can still add
 * components or change fields; start() then closes construction and runs the first step. After
 * that the tests call the script directly or step the world, and read the results from the script,
 * the animator parameter or the skin renderer.
 */
#include "ragdoll/characterscript.h"
#include "app/GameTypes.h"
#include "engine/Host.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/render/MeshGenerators.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "ragdoll/RandomEyeVal.h"
#include "support/CaseNames.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using game::characterscript;

// A controller whose only parameter is the blended float.
void addBlendController(engine::AnimationLibrary& library) {
    // Filled through a non-const pointer and handed over as const at the end, so the asset is
    // complete before the library has it. The one state plays a clip that is given a length but no
    // movement.
    auto asset = std::make_shared<engine::ControllerAsset>();
    asset->parameters = {{"animChange", engine::AnimationParameter::Kind::Float, 0.0f}};
    auto still = std::make_shared<engine::AnimationClip>();
    still->length = 1.0f;
    asset->states.push_back({"Idle", still, -1, {}, 1.0f});
    library.add("test/blend-step", std::shared_ptr<const engine::ControllerAsset>(asset));
}

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        app::registerGameTypes();
        // The controller is added under the name that the animator is given below, before anything
        // can look it up.
        addBlendController(world.animations());
        world.beginConstruction();
        animator = character.addComponent<engine::AnimationController>();
        animator->controller = "test/blend-step";
        // The order of creation sets the child indices: Body becomes child 1 and Head child 3,
        // which the lines below and the script's own lookup depend on.
        for (const char* name : {"mixamorig:Hips", "Body", "Eyes", "Head"})
            world.createObject(name, &character);
        body = character.child(1)->addComponent<engine::SkinnedMeshRenderer>();
        head = character.child(3)->addComponent<engine::SkinnedMeshRenderer>();
        script = character.addComponent<characterscript>();
        script->anim = animator;
    }
    // Kept apart from the constructor so that tests can prepare the character first; whatever the
    // script has to find at its start must be set before this call.
    void start() {
        world.endConstruction({&character});
        test.step();
    }

    // The world reference and the character below are initialised from this member, so it has to
    // come first.
    testing_support::TestWorld test;
    engine::Host& world = test.world();
    SceneObject& character = world.createObject("Character");
    engine::AnimationController* animator = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;
    engine::SkinnedMeshRenderer* head = nullptr;
    characterscript* script = nullptr;
};

// The fixture leaves both skin fields unset, so the script must have filled them itself during
// start().
TEST_F(CharacterTest, TheSkinsAreChildrenOneAndThreeOfTheAnimatedObject) {
    start();
    EXPECT_EQ(script->bodyskin.get(), body);
    EXPECT_EQ(script->headskin.get(), head);
}

TEST_F(CharacterTest, EitherSuppressingFlagKeepsTheSkinsSetInData) {
    // Each pass adds a script with just one of the two flags raised. Its skins are set the wrong
    // way round on purpose: a lookup by child index would swap them back and the checks below
    // would fail.
    for (bool characterscript::*flag : {&characterscript::levelthree, &characterscript::newCharacterstatus}) {
        auto* other = character.addComponent<characterscript>();
        other->anim = animator;
        other->*flag = true;
        other->bodyskin = head;
        other->headskin = body;
    }
    start();
    for (const auto& component : character.components())
        if (auto* other = dynamic_cast<characterscript*>(component.get()); other && other != script) {
            EXPECT_EQ(other->bodyskin.get(), head);
            EXPECT_EQ(other->headskin.get(), body);
        }
}

// The two checks bracket the one-second delay: still hidden after 0.9 seconds, visible after 1.05.
TEST_F(CharacterTest, TheSecondCharacterShowsOneSecondAfterItIsAskedFor) {
    SceneObject& second = world.createObject("Second");
    second.setActive(false);
    script->SecondRagdoll = &second;
    start();
    script->onsecondragdoll();
    test.stepSeconds(0.9f);
    EXPECT_FALSE(second.activeSelf());
    test.stepSeconds(0.15f);
    EXPECT_TRUE(second.activeSelf());
}

// Each frame moves the value a share elapsed/duration of the rest of the way, from where it is.
TEST_F(CharacterTest, TheBlendEasesTowardItsTargetThenAimsHigher) {
    start();
    const float dt = 0.25f;
    float expected = 0.0f;
    for (int frame = 1; frame <= 4; ++frame) {
        ASSERT_TRUE(script->blendStep(dt));
        // With steps of 0.25 over a duration of 1 the shares are 0.25, 0.5, 0.75 and 1, so the
        // value goes 0.075, 0.1875, 0.271875 and 0.3. Each share applies to the distance still
        // left, hence the curve is not a straight line.
        expected += (0.3f - expected) * std::min(frame * dt / 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(script->currentValue, expected);
        EXPECT_FLOAT_EQ(animator->getFloat("animChange"), expected);
    }
    EXPECT_FLOAT_EQ(animator->getFloat("animChange"), 0.3f);
    // A marker value that the blend would not produce: if the finishing frame wrote the parameter,
    // 0.29 would be replaced.
    animator->setFloat("animChange", 0.29f);
    EXPECT_FALSE(script->blendStep(dt)) << "the fifth frame finishes the blend";
    EXPECT_FLOAT_EQ(animator->getFloat("animChange"), 0.29f) << "the finishing frame writes nothing";
    // Finishing sets the value to the old target, raises the target by 0.3 and resets the clock,
    // which leaves the script ready for the next blend.
    EXPECT_FLOAT_EQ(script->currentValue, 0.3f);
    EXPECT_FLOAT_EQ(script->targetValue, 0.6f);
    EXPECT_EQ(script->elapsedTime, 0.0f);
}

struct EmptyBlendCase {
    float duration;
};

// CharacterTest is a plain fixture, so the parameter comes in through the separate interface.
class EmptyBlendTest : public CharacterTest, public ::testing::WithParamInterface<EmptyBlendCase> {};

TEST_P(EmptyBlendTest, ABlendWithoutLengthFinishesAtOnceKeepingTheOldValue) {
    start();
    // A share of elapsed over duration has no use here: 0.016 / 0 is not finite and 0.016 / -1
    // would move the value away from its target. The step has to finish without applying it.
    script->duration = GetParam().duration;
    script->currentValue = 0.1f;
    script->targetValue = 0.5f;
    animator->setFloat("animChange", 0.1f);
    EXPECT_FALSE(script->blendStep(0.016f));
    // The animator keeps 0.1 although the script's own value jumps to 0.5 and its target to 0.5 +
    // 0.3 = 0.8.
    EXPECT_FLOAT_EQ(animator->getFloat("animChange"), 0.1f);
    EXPECT_FLOAT_EQ(script->currentValue, 0.5f);
    EXPECT_FLOAT_EQ(script->targetValue, 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Durations, EmptyBlendTest,
                         ::testing::Values(EmptyBlendCase{0.0f}, EmptyBlendCase{-1.0f}),
                         [](const auto& info) {
                             return "Duration" + testing_support::nameOf(info.param.duration);
                         });

class RandomEyeValTest : public CharacterTest {
protected:
    // Call this before start(), so that the mesh with its blend shapes and the renderer are in
    // place when the component begins.
    game::RandomEyeVal* eyes() {
        head->sharedMesh = engine::meshes::named("humanoidHead");
        auto* eyes = character.child(3)->addComponent<game::RandomEyeVal>();
        eyes->skinnedMeshRenderer = head;
        return eyes;
    }
};

TEST_F(RandomEyeValTest, WithoutAWaitTheEyesChangeEveryFrameToWholeWeightsUpToOneHundred) {
    game::RandomEyeVal* randomiser = eyes();
    randomiser->WaitTime = 0.0f;
    start();
    std::vector<float> weights;
    for (int frame = 0; frame < 40; ++frame) {
        // Read before the step, so the first of the 40 samples is the weight drawn during start().
        EXPECT_EQ(head->blendShapeWeight(0), randomiser->weight());
        weights.push_back(randomiser->weight());
        test.step();
    }
    for (float weight : weights) {
        EXPECT_EQ(weight, std::floor(weight));
        EXPECT_GE(weight, 0.0f);
        EXPECT_LE(weight, 100.0f);
    }
    int changes = 0;
    for (size_t i = 1; i < weights.size(); ++i)
        changes += weights[i] != weights[i - 1];
    // Forty samples give 39 comparisons, so up to four equal neighbours are accepted.
    EXPECT_GE(changes, 35) << "a new draw every frame (a repeat now and then is chance)";
}

TEST_F(RandomEyeValTest, TheEyesWaitBetweenChangesAndStopWithTheirObject) {
    game::RandomEyeVal* randomiser = eyes();
    randomiser->WaitTime = 0.5f;
    start();
    int changes = 0;
    float last = head->blendShapeWeight(0);
    // At 60 frames a second this is two seconds, room for about four waits of half a second. A
    // draw may repeat the old weight, so two visible changes are enough.
    for (int frame = 0; frame < 120; ++frame) {
        test.step();
        changes += head->blendShapeWeight(0) != last;
        last = head->blendShapeWeight(0);
    }
    EXPECT_LE(changes, 4);
    EXPECT_GE(changes, 2);
    character.child(3)->setActive(false);
    test.stepSeconds(2.0f);
    character.child(3)->setActive(true);
    // Compared with no step after the object is active again, so a new draw cannot hide a change
    // made during the two inactive seconds.
    EXPECT_EQ(head->blendShapeWeight(0), last) << "no routine ran while inactive";
}

} // namespace
