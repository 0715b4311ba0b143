#include "engine/physics/RigidBody.h"
#include "ragdoll/characterscript.h"
#include "support/WeaponFixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::WeaponFixture;

class LimpKnockOutTest : public ::testing::Test, protected WeaponFixture {};

// The knock-out pushes every bone alike; without the blow on the head the figure flew off in one
// piece, standing, for a third of a second until its feet met the floor.
TEST_F(LimpKnockOutTest, AShotHeadIsThrownBackFromTheBodyWithinAFewFrames) {
    start();
    glm::vec2 aim = headOnScreen();
    engine::Ref<game::characterscript> character = game.levelManager().RagDollsData->front();
    auto offset = [&] {
        const auto& bones = character->Ragdoll_Rb;
        return bones[2]->object().pose.position() - bones[0]->object().pose.position(); // head from hips
    };
    glm::vec3 standing = offset();
    tap(aim);
    int frames = 0;
    while (character->Ragdoll_Rb[0]->kinematic() && frames++ < 60)
        game.test().step();
    ASSERT_FALSE(character->Ragdoll_Rb[0]->kinematic()) << "the shot knocked the character out";
    game.test().step(6);
    EXPECT_GT(glm::distance(offset(), standing), 0.03f) << "the head bends away from the hips at once";
}

} // namespace
