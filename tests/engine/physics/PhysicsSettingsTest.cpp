/*
 * Gives a scene object physics settings and checks gravity and the layer pairs as soon as
 * construction ends, without running a step. The fields are filled between beginConstruction and
 * endConstruction, so they are complete when construction ends.
 */
#include "engine/physics/PhysicsSettings.h"
#include "engine/Log.h"
#include "support/PhysicsFixture.h"

namespace {

class PhysicsSettingsTest : public testing_support::PhysicsFixture {};

TEST_F(PhysicsSettingsTest, ItSetsGravityAndSeparatesTheListedLayerPairsOnly) {
    // Separated beforehand and left out of the settings, so the last check can tell replacing the
    // matrix from adding to it.
    physics().setLayersCollide(2, 3, false);
    world().beginConstruction();
    engine::SceneObject& holder = world().createObject("Physics");
    auto* settings = holder.addComponent<engine::PhysicsSettings>();
    settings->gravity = {0.0f, -3.0f, 0.0f};
    settings->separateLayers = {{17, 5}, {17, 17}};
    world().endConstruction({&holder});

    EXPECT_EQ(physics().gravity(), glm::vec3(0.0f, -3.0f, 0.0f));
    EXPECT_FALSE(physics().layersCollide(5, 17));
    EXPECT_FALSE(physics().layersCollide(17, 17));
    EXPECT_TRUE(physics().layersCollide(17, 0));
    EXPECT_TRUE(physics().layersCollide(2, 3)) << "the scene's settings replace the whole matrix";
}

TEST_F(PhysicsSettingsTest, APairOutsideTheLayersIsReportedAndSkipped) {
    engine::LogCapture log;
    world().beginConstruction();
    engine::SceneObject& holder = world().createObject("Physics");
    holder.addComponent<engine::PhysicsSettings>()->separateLayers = {{1, 32}, {4}, {1, 2}};
    world().endConstruction({&holder});
    // {1, 32} goes past layer 31 and {4} names one layer only: two reports. The valid pair after
    // them still counts.
    EXPECT_EQ(log.count("separateLayers: expected pairs of layers 0 to 31"), 2);
    EXPECT_FALSE(physics().layersCollide(1, 2));
}

} // namespace
