#include "engine/render/Light.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The scene's light is the first active one; it shines along its object's +z, so a light turned
// 90 degrees down about x lies straight above the scene.
TEST(LightTest, TheFirstActiveLightShinesAlongItsObjectsForwardAxis) {
    testing_support::TestWorld test;
    engine::Host& world = test.world();
    EXPECT_EQ(engine::Light::main(world), nullptr);
    auto& off = world.createObject("Off");
    off.addComponent<engine::Light>();
    off.setActive(false);
    auto& sun = world.createObject("Sun");
    sun.pose.setLocalEulerDegrees({90.0f, 0.0f, 0.0f});
    auto* light = sun.addComponent<engine::Light>();
    ASSERT_EQ(engine::Light::main(world), light);
    EXPECT_NEAR(glm::distance(light->toLight(), glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    sun.setActive(false);
    EXPECT_EQ(engine::Light::main(world), nullptr) << "a level with its light off";
}

} // namespace
