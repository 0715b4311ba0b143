/*
 * Checks that the transforms cached in a tree of objects agree with values worked out afresh. The
 * fixture builds a chain of root, arm and hand and reads the hand's matrix once, so tests start
 * from filled caches. They change local values or parents, read again, and compare with
 * walkedMatrix, a count of recomputed matrices or a clock of changes. The count and the clock are
 * static, so tests hold them against a value taken earlier, not against fixed numbers.
 */
#include "engine/Pose.h"
#include "engine/Host.h"
#include "support/TestWorld.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Pose;
using engine::SceneObject;

// The world matrix as the tree defines it, walked up from scratch.
glm::mat4 walkedMatrix(const Pose& pose) {
    // Uses only local matrices, so a stale world matrix cannot slip into the expected value. The
    // parent stands on the left: for the hand this gives root * arm * hand.
    return pose.parent() ? walkedMatrix(*pose.parent()) * pose.localMatrix() : pose.localMatrix();
}

void expectNear(const glm::mat4& actual, const glm::mat4& expected) {
    // glm indexes columns first, so [3][1] is the y part of the translation.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(actual[column][row], expected[column][row], 1e-4f)
                << "at [" << column << "][" << row << "]";
}

// A root, an arm under it and a hand under the arm, each already read once.
class PoseTest : public ::testing::Test {
protected:
    PoseTest()
        : root(test.world().createObject("Root")), arm(test.world().createObject("Arm", &root)),
          hand(test.world().createObject("Hand", &arm)) {
        root.pose.setLocalPosition({1.0f, 0.0f, 0.0f});
        arm.pose.setLocalEulerDegrees({0.0f, 90.0f, 0.0f});
        arm.pose.setLocalScale(glm::vec3(2.0f));
        hand.pose.setLocalPosition({0.0f, 0.0f, 1.0f});
        hand.pose.worldMatrix();
    }

    // Must stay ahead of the references: members are initialized in the order of declaration, and
    // the objects are created in this world.
    testing_support::TestWorld test;
    SceneObject& root;
    SceneObject& arm;
    SceneObject& hand;
};

TEST_F(PoseTest, AChangeReachesTheWholeSubtreeAndOnlyIt) {
    std::uint64_t before = Pose::recomputedMatrices();
    hand.pose.worldMatrix();
    arm.pose.worldMatrix();
    EXPECT_EQ(Pose::recomputedMatrices(), before) << "clean matrices are read from the cache";

    root.pose.setLocalPosition({0.0f, 3.0f, 0.0f});
    expectNear(hand.pose.worldMatrix(), walkedMatrix(hand.pose));
    EXPECT_EQ(Pose::recomputedMatrices(), before + 3) << "the root, the arm and the hand, once each";
    // The arm's scale doubles the hand's (0, 0, 1) to (0, 0, 2), its 90 degrees about y turn that
    // to (2, 0, 0), and the root moves it to (2, 3, 0).
    EXPECT_NEAR(glm::distance(hand.pose.position(), glm::vec3(2.0f, 3.0f, 0.0f)), 0.0f, 1e-4f);

    hand.pose.setLocalPosition({0.0f, 0.0f, 2.0f});
    arm.pose.worldMatrix();
    hand.pose.worldMatrix();
    EXPECT_EQ(Pose::recomputedMatrices(), before + 4) << "a child's change leaves its parent clean";
}

TEST_F(PoseTest, WorldSettersAndReparentingKeepTheCacheTrue) {
    hand.pose.setPosition({5.0f, 1.0f, -2.0f});
    EXPECT_NEAR(glm::distance(hand.pose.position(), glm::vec3(5.0f, 1.0f, -2.0f)), 0.0f, 1e-4f);
    glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    hand.pose.setRotation(turned);
    EXPECT_NEAR(glm::dot(hand.pose.rotation(), turned), 1.0f, 1e-5f);

    glm::mat4 before = hand.pose.worldMatrix();
    // Without a second argument the world matrix must stay the same, so the local values have to
    // be worked out anew. Moving the arm, no longer a parent, must then leave the hand alone.
    hand.setParent(&root);
    expectNear(hand.pose.worldMatrix(), before);
    expectNear(hand.pose.worldMatrix(), walkedMatrix(hand.pose));
    arm.pose.setLocalPosition({9.0f, 9.0f, 9.0f});
    expectNear(hand.pose.worldMatrix(), before);

    // With false the old world matrix is not expected to survive, only one that agrees with the
    // new chain.
    hand.setParent(&arm, false);
    expectNear(hand.pose.worldMatrix(), walkedMatrix(hand.pose));
    EXPECT_NEAR(glm::dot(hand.pose.rotation(), arm.pose.rotation() * hand.pose.localRotation()), 1.0f, 1e-5f);
}

// The local matrix is kept between changes: whichever local value a change sets is in the next
// matrix read, whether or not an ancestor moved in between.
TEST_F(PoseTest, EveryLocalChangeReachesTheMatrixItsCacheKeeps) {
    const std::vector<std::function<void()>> changes{
        [&] {
            arm.pose.setLocalPosition({0.5f, -1.0f, 2.0f});
        },
        [&] {
            root.pose.setLocalPosition({0.0f, 2.0f, 0.0f});
        },
        [&] { arm.pose.setLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)))); },
        [&] {
            arm.pose.setLocalScale({1.0f, 3.0f, 0.5f});
        },
        [&] {
            root.pose.setLocalEulerDegrees({10.0f, 20.0f, 30.0f});
        },
        [&] {
            arm.pose.setLocalEulerDegrees({0.0f, -45.0f, 0.0f});
        },
        [&] { hand.pose.setLocalScale(glm::vec3(0.25f)); },
    };
    // Changes add up, and both matrices are read after each one, so the next change meets filled
    // caches.
    for (size_t change = 0; change < changes.size(); ++change) {
        SCOPED_TRACE("change " + std::to_string(change));
        changes[change]();
        expectNear(hand.pose.worldMatrix(), walkedMatrix(hand.pose));
        expectNear(arm.pose.worldMatrix(), walkedMatrix(arm.pose));
    }
}

// The world rotation is composed only when asked for: asked after reads of the matrices alone,
// it still follows every turn above it.
TEST_F(PoseTest, ARotationAskedAfterMatrixReadsFollowsTheTurnsAbove) {
    // Fills the cached rotation first. The matrix reads below must not make this old rotation pass
    // for a current one.
    hand.pose.rotation();
    root.pose.setLocalEulerDegrees({0.0f, 0.0f, 45.0f});
    hand.pose.worldMatrix();
    arm.pose.worldMatrix();
    arm.pose.setLocalEulerDegrees({30.0f, 0.0f, 0.0f});
    hand.pose.worldMatrix();
    glm::quat expected = root.pose.localRotation() * arm.pose.localRotation() * hand.pose.localRotation();
    // A quaternion and its negative are the same turn, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(hand.pose.rotation(), expected)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(arm.pose.rotation(), root.pose.localRotation() * arm.pose.localRotation())),
                1.0f, 1e-5f);
}

TEST_F(PoseTest, TheChangeClockTellsWhatMovedSinceALook) {
    std::uint64_t look = Pose::changeClock();
    EXPECT_FALSE(hand.pose.changedSince(look));
    arm.pose.setLocalScale(glm::vec3(1.0f));
    EXPECT_FALSE(root.pose.changedSince(look)) << "a parent does not move with its child";
    EXPECT_TRUE(arm.pose.changedSince(look));
    EXPECT_TRUE(hand.pose.changedSince(look)) << "a descendant moves with its ancestor";

    // This read makes the hand clean, so the first move below dirties it and the second finds it
    // already dirty.
    hand.pose.worldMatrix();
    look = Pose::changeClock();
    root.pose.setLocalPosition({0.0f, 1.0f, 0.0f});
    root.pose.setLocalPosition({0.0f, 2.0f, 0.0f});
    EXPECT_TRUE(hand.pose.changedSince(look)) << "while still dirty from the first move";

    look = Pose::changeClock();
    hand.setParent(nullptr);
    EXPECT_TRUE(hand.pose.changedSince(look)) << "a new parent is a change";
    EXPECT_FALSE(arm.pose.changedSince(look));
}

} // namespace
