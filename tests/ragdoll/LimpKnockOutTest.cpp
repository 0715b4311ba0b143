#include "engine/Host.h"
#include "engine/physics/PoseInterpolation.h"
#include "engine/physics/RigidBody.h"
#include "ragdoll/characterscript.h"
#include "support/WeaponFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::WeaponFixture;

struct KnockOutCase {
    const char* weapon;
    int skin;
};

void PrintTo(const KnockOutCase& value, std::ostream* out) {
    *out << value.weapon << " " << value.skin;
}

// Where the head is, and where it is from the hips, frame by frame.
struct BodyFrame {
    glm::vec3 head;
    glm::vec3 headFromHips;
    glm::vec3 drawnHead; // where the frame draws it
};

class LimpKnockOutTest : public ::testing::TestWithParam<KnockOutCase>, protected WeaponFixture {
protected:
    // Shoots the first character of level 1 in the head and follows it for `frames` frames from
    // the frame of the knock-out.
    std::vector<BodyFrame> shootAndFollow(int frames) {
        selectSkin(GetParam().skin);
        start(GetParam().weapon);
        glm::vec2 aim = headOnScreen();
        engine::Ref<game::characterscript> character = game.levelManager().RagDollsData->front();
        const auto& bones = character->Ragdoll_Rb; // hips first, the head third
        tap(aim);
        for (int wait = 0; bones[0]->kinematic() && wait < 180; ++wait)
            game.test().step();
        EXPECT_FALSE(bones[0]->kinematic()) << "the shot knocked the character out";
        std::vector<BodyFrame> followed;
        engine::Host& world = game.test().world();
        engine::PoseInterpolation& drawn = *world.stage<engine::PoseInterpolation>();
        for (int frame = 0; frame < frames; ++frame) {
            const engine::Pose& headPose = bones[2]->object().pose;
            glm::vec3 hips = bones[0]->object().pose.position(), head = headPose.position();
            drawn.beginDraw(world.physicsStepFraction());
            followed.push_back({head, head - hips, glm::vec3(drawn.drawnMatrix(headPose)[3])});
            game.test().step();
        }
        return followed;
    }
};

// A knocked-out character goes limp at once and falls away from the shot: it neither floats up
// standing nor slides back upright before it folds. The pushes of the knock-out move every bone
// alike, so the figure used to keep its pose in the air for a third of a second; a limb whose mass
// sat on its joint did not swing either.
TEST_P(LimpKnockOutTest, TheBodyFallsLimpAwayFromTheShot) {
    std::vector<BodyFrame> body = shootAndFollow(36);
    ASSERT_EQ(body.size(), 36u);
    const BodyFrame& hit = body.front();
    float highest = hit.head.y;
    for (int frame = 0; frame < 18; ++frame)
        highest = std::max(highest, body[frame].head.y);
    EXPECT_LT(highest - hit.head.y, 0.05f) << "the head does not rise off the shot";
    EXPECT_GT(glm::distance(body[9].headFromHips, hit.headFromHips), 0.06f) << "it bends within 0.15 s";
    EXPECT_LT(body[24].head.y - hit.head.y, -0.25f) << "the body drops under its weight within 0.4 s";
    EXPECT_GT(body[18].head.z - hit.head.z, 0.2f) << "it falls away from the shot (forward, +z)";
    EXPECT_LT(body[35].head.y - hit.head.y, -0.5f) << "by 0.6 s it is down, not standing";
}

// Physics steps 50 times a second and the screen draws 60: drawn as the steps leave it, the falling
// head stood still one frame in six. Drawn between the last two steps, it moves on every frame once
// the fall has begun (the frame after the hit may take no step, and then nothing has fallen yet).
TEST_P(LimpKnockOutTest, TheDrawnFallMovesOnEveryFrame) {
    std::vector<BodyFrame> body = shootAndFollow(30);
    int standingFrames = 0;
    for (size_t frame = 2; frame < body.size(); ++frame) {
        standingFrames += body[frame].head == body[frame - 1].head;
        EXPECT_GT(glm::distance(body[frame].drawnHead, body[frame - 1].drawnHead), 1e-4f)
            << "frame " << frame;
        EXPECT_LT(glm::distance(body[frame].drawnHead, body[frame].head), 0.2f) << "frame " << frame;
    }
    EXPECT_GE(standingFrames, 4) << "the steps leave the head still in some frames";
}

INSTANTIATE_TEST_SUITE_P(ProjectileWeapons, LimpKnockOutTest,
                         ::testing::Values(KnockOutCase{"Guns", 0}, KnockOutCase{"Guns", 1},
                                           KnockOutCase{"Guns", 3}, KnockOutCase{"Cannon", 0},
                                           KnockOutCase{"Bow", 0}, KnockOutCase{"Slingshot", 0},
                                           KnockOutCase{"Shuriken", 0}, KnockOutCase{"Knife", 0}),
                         [](const auto& info) {
                             return std::string(info.param.weapon) + std::to_string(info.param.skin);
                         });

} // namespace
