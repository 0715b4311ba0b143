#include "engine/physics/PoseInterpolation.h"

#include "engine/data/DataSceneSource.h"
#include "engine/data/DataTestSupport.h"
#include "engine/render/MeshGenerators.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using engine::PoseInterpolation;
using engine::SceneObject;

glm::vec3 drawnPosition(const PoseInterpolation& drawn, const SceneObject& object) {
    return glm::vec3(drawn.drawnMatrix(object.pose)[3]);
}

void expectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") against (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// A body that flies and spins without gravity, with a part riding on it a metre out along its x.
class PoseInterpolationTest : public testing_support::PhysicsFixture {
protected:
    PoseInterpolationTest() {
        body.setVelocity({1.5f, 0.0f, 0.0f});
        body.setAngularVelocity({0.0f, 3.0f, 0.0f});
        body.setDamping(0.0f, 0.0f);
    }
    PoseInterpolation& drawn() { return *world().stage<PoseInterpolation>(); }
    SceneObject& flier() { return body.object(); }
    // Runs one frame and readies its drawing as the renderer does.
    void frame() {
        test.step();
        drawn().beginDraw(world().physicsStepFraction());
    }

    engine::RigidBody& body = ball("Ball", {0.0f, 1.0f, 0.0f});
    SceneObject& part = object("Part", {1.0f, 1.0f, 0.0f}, &flier());
};

// At 60 frames a second and 50 steps, a frame in six takes no step: drawn as the step left it, the
// ball would stand still there. Drawn between the last two steps, it moves on every frame. (Its
// first step, which takes it into the physics world, is drawn as it ends.)
TEST_F(PoseInterpolationTest, ABodyIsDrawnBetweenItsLastTwoStepsAndMovesEveryFrame) {
    test.step();
    frame();
    glm::vec3 beforeStep = flier().pose.position(), afterStep = beforeStep;
    glm::quat turnBefore = flier().pose.rotation(), turnAfter = turnBefore;
    float lastDrawnX = drawnPosition(drawn(), flier()).x;
    int framesWithoutStep = 0;
    for (int f = 0; f < 30; ++f) {
        frame();
        if (flier().pose.position() != afterStep) {
            beforeStep = afterStep;
            turnBefore = turnAfter;
            afterStep = flier().pose.position();
            turnAfter = flier().pose.rotation();
        } else
            ++framesWithoutStep;
        const float fraction = world().physicsStepFraction();
        const std::string at = "frame " + std::to_string(f) + ", fraction " + std::to_string(fraction);
        const glm::vec3 drawnBall = drawnPosition(drawn(), flier());
        expectNear(drawnBall, glm::mix(beforeStep, afterStep, fraction), at);
        EXPECT_GT(drawnBall.x, lastDrawnX) << at;
        EXPECT_LE(drawnBall.x, afterStep.x + 1e-5f) << at;
        lastDrawnX = drawnBall.x;
        const glm::quat turn = glm::slerp(turnBefore, turnAfter, fraction);
        expectNear(drawnPosition(drawn(), part), drawnBall + turn * glm::vec3(1.0f, 0.0f, 0.0f),
                   at + ", the part riding on it");
    }
    EXPECT_GE(framesWithoutStep, 4);
}

TEST_F(PoseInterpolationTest, ASkinnedMeshFollowsItsBonesWhereTheyAreDrawn) {
    auto* skin = world().createObject("Skin").addComponent<engine::SkinnedMeshRenderer>();
    skin->sharedMesh = engine::meshes::named("humanoidHead");
    skin->bones = {&flier()};
    for (int f = 0; f < 4; ++f)
        frame();
    std::vector<glm::vec3> standing, drawnVertices, normals;
    skin->skin(standing, normals);
    skin->skin(drawnVertices, normals,
               [this](const engine::Pose& pose) { return drawn().drawnMatrix(pose); });
    const glm::mat4 move = drawn().drawnMove(flier().pose);
    ASSERT_NE(move, glm::mat4(1.0f)) << "drawn away from where the last step left it";
    for (size_t v = 0; v < standing.size(); ++v)
        ASSERT_NEAR(glm::distance(drawnVertices[v], glm::vec3(move * glm::vec4(standing[v], 1.0f))), 0.0f,
                    1e-4f);
}

// A body put somewhere else is drawn there at once, and its next step is drawn from there, never
// from where it was before.
TEST_F(PoseInterpolationTest, ABodyMovedBetweenStepsIsDrawnWhereItStandsWithoutASmear) {
    for (int f = 0; f < 5; ++f)
        frame();
    const glm::vec3 elsewhere(-4.0f, 3.0f, 2.0f);
    flier().pose.setPosition(elsewhere);
    drawn().beginDraw(world().physicsStepFraction());
    expectNear(drawnPosition(drawn(), flier()), elsewhere, "right after the move");
    expectNear(drawnPosition(drawn(), part), part.pose.position(), "the part right after the move");
    for (int f = 0; f < 6; ++f) {
        frame();
        const glm::vec3 drawnBall = drawnPosition(drawn(), flier());
        EXPECT_GE(drawnBall.x, elsewhere.x - 1e-5f) << "frame " << f;
        EXPECT_LE(drawnBall.x, flier().pose.position().x + 1e-5f) << "frame " << f;
        EXPECT_NEAR(drawnBall.y, elsewhere.y, 1e-4f) << "frame " << f;
    }
}

// A body that physics does not move (kinematic: animation moves it every frame) is drawn as it stands.
TEST_F(PoseInterpolationTest, AKinematicBodyIsDrawnWhereItStands) {
    body.setKinematic(true);
    for (int f = 0; f < 8; ++f) {
        flier().pose.setPosition({0.1f * static_cast<float>(f), 1.0f, 0.0f});
        frame();
        expectNear(drawnPosition(drawn(), flier()), flier().pose.position(), "frame " + std::to_string(f));
    }
}

// A shot used again from the pool is the same object with a new life: it is drawn where it is
// launched, not slid over from where its last life ended.
TEST(PoseInterpolationPoolTest, AShotTakenFromThePoolIsDrawnWhereItIsLaunched) {
    engine::data_test::TestContent content;
    content.write("shot", R"({"kind": "template", "objects": [{"name": "Shot", "components": [
        {"type": "RigidBody", "fields": {"usesGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.1}}]}]})");
    content.write("empty", R"({"kind": "scene", "objects": []})");
    content.write("build", R"({"kind": "build", "scenes": ["empty"]})");
    engine::DataSceneSource source{content.library()};
    testing_support::TestWorld test{&source};
    engine::Host& world = test.world();
    ASSERT_TRUE(world.loadSceneNow(0));
    const engine::Template& shot = *content.get("shot");
    world.pool(shot, 1);
    PoseInterpolation& drawn = *world.stage<PoseInterpolation>();

    SceneObject& first = *world.instantiate(shot);
    first.find<engine::RigidBody>()->setVelocity({0.0f, 0.0f, 20.0f});
    test.step(6);
    world.destroy(first);
    test.step();
    SceneObject& second = *world.instantiate(shot);
    ASSERT_EQ(&second, &first) << "the waiting instance was taken";
    const glm::vec3 muzzle(2.0f, 0.5f, -1.0f);
    second.pose.setPosition(muzzle);
    drawn.beginDraw(world.physicsStepFraction());
    expectNear(drawnPosition(drawn, second), muzzle, "launched");
}

} // namespace
