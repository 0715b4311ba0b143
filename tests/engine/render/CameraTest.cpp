/*
 * Checks that a camera's projections between screen and world agree with each other and with the
 * pose of the object it sits on. The fixture puts one camera in a fresh TestWorld for each test,
 * so a test may disable it or resize the screen without touching the next. Most checks pass the
 * screen size in; the last one stores it in the world's input and uses the overload that takes
 * none. The round-trip suite runs one chain, world to screen to ray and back to world, for several
 * points and screen shapes.
 */
#include "engine/render/Camera.h"
#include "engine/Host.h"
#include "support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using engine::Camera;
using testing_support::TestWorld;

// The game scene's camera: above and behind the diorama, tilted down 12 degrees.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        engine::SceneObject& object = test_.world().createObject("Camera");
        object.pose.setLocalPosition({0.0f, 3.2f, -9.0f});
        // A positive turn about x tips +z downwards, so the forward axis is about (0, -0.208,
        // 0.978). There is no turn about y, which keeps the camera's right along world +x.
        object.pose.setLocalEulerDegrees({12.0f, 0.0f, 0.0f});
        camera_ = object.addComponent<Camera>();
    }

    TestWorld test_;
    // Points at a component of an object made in test_, so it is good only while test_ lives.
    Camera* camera_ = nullptr;
};

// The tolerance holds for each axis on its own, not for the distance between the points, and a
// failure shows which axis is off.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, TheCentreOfTheScreenLooksAlongTheCamerasForwardAxis) {
    engine::Ray ray = camera_->screenPointToRay({540.0f, 960.0f}, {1080.0f, 1920.0f});
    glm::vec3 forward = camera_->object().pose.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    expectNear(ray.direction, forward, 1e-5f);
    // The ray starts on the near plane, not at the camera's position.
    expectNear(ray.origin, camera_->object().pose.position() + forward * camera_->nearPlane, 1e-4f);
}

TEST_F(CameraTest, UpperScreenPointsAimHigherAndRightOnesFurtherRight) {
    glm::vec2 screen{1080.0f, 1920.0f};
    engine::Ray centre = camera_->screenPointToRay({540.0f, 960.0f}, screen);
    // Screen y counts upwards from the bottom edge, so 1800 of 1920 is near the top.
    EXPECT_GT(camera_->screenPointToRay({540.0f, 1800.0f}, screen).direction.y, centre.direction.y);
    EXPECT_GT(camera_->screenPointToRay({1000.0f, 960.0f}, screen).direction.x, centre.direction.x);
}

struct ScreenCase {
    // Becomes the end of the test's name, so it must be unique and hold no spaces.
    const char* name;
    glm::vec3 world;
};

// Uses WithParamInterface because CameraTest already derives from Test; TestWithParam would bring
// in a second Test base.
class CameraRoundTripTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

// A world point projected onto the screen lies on the ray back through that screen point, at the
// distance the projection gives, and converts back to itself, on the letterboxed game area of any size.
TEST_P(CameraRoundTripTest, WorldToScreenAndBackMeetAtThePoint) {
    // The first three sizes are exactly 9:16; 390 x 844 is taller, so the widened vertical view is
    // inverted too.
    for (glm::vec2 screen : {glm::vec2(1080.0f, 1920.0f), glm::vec2(540.0f, 960.0f),
                             glm::vec2(405.0f, 720.0f), glm::vec2(390.0f, 844.0f)}) {
        glm::vec3 onScreen = camera_->worldToScreenPoint(GetParam().world, screen);
        engine::Ray ray = camera_->screenPointToRay(glm::vec2(onScreen), screen);
        glm::vec3 toPoint = GetParam().world - ray.origin;
        // Holds only for points beyond the near plane; nearer ones would give the opposite
        // direction.
        expectNear(glm::normalize(toPoint), ray.direction, 1e-4f);
        glm::vec3 forward = camera_->object().pose.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        // Depth is measured along the forward axis, not straight to the point. For (0, 1, 0) the
        // offset is (0, -2.2, 9), which gives 0.457 + 8.803 = 9.261, while the straight distance
        // is 9.265.
        EXPECT_NEAR(onScreen.z, glm::dot(GetParam().world - camera_->object().pose.position(), forward),
                    1e-3f);
        expectNear(camera_->screenToWorldPoint(onScreen, screen), GetParam().world, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, CameraRoundTripTest,
                         ::testing::Values(ScreenCase{"DioramaCentre", {0.0f, 1.0f, 0.0f}},
                                           ScreenCase{"HeadOnTheLeft", {-1.8f, 1.7f, 1.5f}},
                                           ScreenCase{"FloorNearTheCamera", {0.5f, 0.0f, -5.0f}},
                                           ScreenCase{"FarBackWall", {2.0f, 4.0f, 30.0f}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraTest, TheSameFractionOfAnyGameAreaMapsToTheSamePoint) {
    glm::vec3 big = camera_->worldToScreenPoint({1.0f, 2.0f, 3.0f}, {1080.0f, 1920.0f});
    glm::vec3 small = camera_->worldToScreenPoint({1.0f, 2.0f, 3.0f}, {540.0f, 960.0f});
    EXPECT_NEAR(big.x / 2.0f, small.x, 1e-3f);
    EXPECT_NEAR(big.y / 2.0f, small.y, 1e-3f);
}

// A phone taller than 9:16 sees the same width of the diorama, and more above and below it; a
// wider screen keeps the height of view and sees more at the sides.
TEST_F(CameraTest, ATallerScreenKeepsTheWidthOfViewAndAWiderOneItsHeight) {
    glm::vec3 leftEdge = camera_->screenPointToRay({0.0f, 960.0f}, {1080.0f, 1920.0f}).direction;
    // 422 is half of 844, so both rays leave the left edge at mid-height and differ only if the
    // width of view does.
    glm::vec3 phoneLeftEdge = camera_->screenPointToRay({0.0f, 422.0f}, {390.0f, 844.0f}).direction;
    expectNear(phoneLeftEdge, leftEdge, 1e-4f);
    // Keeping the width makes the tangent of the half angle grow by (844/390) / (1920/1080), about
    // 1.22.
    EXPECT_GT(camera_->verticalFieldOfView({390.0f, 844.0f}), camera_->fieldOfView + 5.0f);
    EXPECT_FLOAT_EQ(camera_->verticalFieldOfView({540.0f, 960.0f}), camera_->fieldOfView);
    EXPECT_FLOAT_EQ(camera_->verticalFieldOfView({960.0f, 540.0f}), camera_->fieldOfView);
}

TEST_F(CameraTest, APointBehindTheCameraHasANegativeDepth) {
    // The camera stands at z -9 and looks towards +z, so this point's depth is about -10.7.
    EXPECT_LT(camera_->worldToScreenPoint({0.0f, 3.0f, -20.0f}, {1080.0f, 1920.0f}).z, 0.0f);
}

TEST_F(CameraTest, TheWorldsScreenIsTheDefaultSizeAndTheFirstActiveCameraIsMain) {
    test_.world().input().setScreenSize({540.0f, 960.0f});
    glm::vec3 point{0.3f, 1.2f, 2.0f};
    expectNear(camera_->worldToScreenPoint(point), camera_->worldToScreenPoint(point, {540.0f, 960.0f}),
               1e-4f);
    EXPECT_EQ(Camera::main(test_.world()), camera_);
    // Only the component is disabled; its object stays active, and that alone must stop it from
    // being main.
    camera_->setEnabled(false);
    EXPECT_EQ(Camera::main(test_.world()), nullptr);
}

} // namespace
