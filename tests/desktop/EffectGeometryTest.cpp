/*
 * Turns the particle effects and line renderers of a test world into triangles and checks their
 * positions, colours and disc coordinates without drawing them. The builders are called in order:
 * begin takes the view, addAll collects from the world, and the particle batch gets a finish
 * before its lists are read. A particle or a line segment is six EffectVertex entries, so the
 * tests step through the output six at a time.
 */
#include "desktop/LineStrips.h"
#include "desktop/ParticleBatch.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using desktop::EffectVertex;

// A camera at the origin looking along +z (right x, up y); effects a few metres in front of it.
class EffectGeometryTest : public ::testing::Test {
protected:
    engine::ParticleEffect& effectAt(glm::vec3 position, bool additive) {
        auto& object = test.world().createObject("Effect");
        object.pose.setLocalPosition(position);
        auto* effect = object.addComponent<engine::ParticleEffect>();
        effect->clear(); // it played its burst as it was added
        // Standing particles stay where they were emitted, so a quad's centre can be compared with
        // the object's position.
        effect->speed = 0.0f;
        effect->size = 0.2f;
        effect->lifetime = 1.0f;
        effect->additive = additive;
        effect->material.color = {1.0f, 0.5f, 0.2f, 0.8f};
        return *effect;
    }

    static glm::vec3 centreOf(const EffectVertex* quad) {
        // Entries 3 and 4 repeat corners shared by the quad's two triangles, so the average takes
        // 0, 1, 2 and 5.
        return (quad[0].position + quad[1].position + quad[2].position + quad[5].position) * 0.25f;
    }

    testing_support::TestWorld test;
    const glm::vec3 eye{0.0f}, right{1.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
};

TEST_F(EffectGeometryTest, ParticlesAreCameraFacingQuadsOfTheirSizeThatFadeWithAge) {
    engine::ParticleEffect& glow = effectAt({0.0f, 1.0f, 5.0f}, true);
    glow.emit(3);
    test.stepSeconds(0.5f);
    desktop::ParticleBatch batch;
    batch.begin(eye, right, up);
    batch.addAll(test.world());
    batch.finish();
    ASSERT_EQ(batch.additive().size(), 3u * 6u);
    EXPECT_TRUE(batch.blended().empty());
    const EffectVertex* quad = batch.additive().data();
    EXPECT_NEAR(glm::distance(centreOf(quad), glm::vec3(0.0f, 1.0f, 5.0f)), 0.0f, 1e-4f);
    const glm::vec3 across = quad[1].position - quad[0].position, along = quad[5].position - quad[0].position;
    EXPECT_NEAR(glm::length(across), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(along), 0.2f, 1e-5f);
    // The sign is dropped because either winding counts as facing the camera.
    EXPECT_NEAR(std::abs(glm::normalize(glm::cross(across, along)).z), 1.0f, 1e-5f) << "faces the camera";
    // The expected alpha is 0.8 * 0.5 = 0.4; the wide tolerance leaves room for an age that is a
    // time step off.
    EXPECT_NEAR(quad[0].color.a, 0.8f * 0.5f, 0.03f) << "half its lifetime gone";
    EXPECT_EQ(glm::vec3(quad[0].color), glm::vec3(1.0f, 0.5f, 0.2f));
    EXPECT_EQ(quad[0].disc, glm::vec2(-1.0f, -1.0f)) << "the round puff spans the quad";
    EXPECT_EQ(quad[2].disc, glm::vec2(1.0f, 1.0f));
}

TEST_F(EffectGeometryTest, DustIsLaidFromTheFarthestToTheNearest) {
    // Added as 3, 9, 6, so neither the order of adding nor its reverse gives the wanted 9, 6, 3.
    effectAt({0.0f, 0.0f, 3.0f}, false).emit(1);
    effectAt({0.0f, 0.0f, 9.0f}, false).emit(1);
    effectAt({0.0f, 0.0f, 6.0f}, false).emit(1);
    desktop::ParticleBatch batch;
    batch.begin(eye, right, up);
    batch.addAll(test.world());
    batch.finish();
    ASSERT_EQ(batch.blended().size(), 18u);
    EXPECT_NEAR(centreOf(&batch.blended()[0]).z, 9.0f, 1e-4f);
    EXPECT_NEAR(centreOf(&batch.blended()[6]).z, 6.0f, 1e-4f);
    EXPECT_NEAR(centreOf(&batch.blended()[12]).z, 3.0f, 1e-4f);
}

TEST_F(EffectGeometryTest, LineStripsAreTheirWidthAcrossAndTurnedToTheEye) {
    auto& object = test.world().createObject("Web");
    auto* line = object.addComponent<engine::LineRenderer>();
    line->width = 0.1f;
    // The repeated point makes a segment of no length, which has no direction to lay a width
    // across.
    line->points = {{-1.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 4.0f}, {1.0f, 2.0f, 4.0f}};
    auto& lonely = test.world().createObject("Lonely");
    lonely.addComponent<engine::LineRenderer>()->points = {{0.0f, 0.0f, 1.0f}};
    desktop::LineStrips strips;
    strips.begin(eye);
    strips.addAll(test.world());
    ASSERT_EQ(strips.vertices().size(), 12u)
        << "two segments; the repeated point and the one-point line add none";
    const EffectVertex* first = strips.vertices().data();
    EXPECT_NEAR(glm::distance(first[0].position, first[1].position), 0.1f, 1e-5f);
    EXPECT_NEAR(std::abs(first[1].position.y - first[0].position.y), 0.1f, 1e-5f)
        << "across a segment along x, seen along z";
    const EffectVertex* second = first + 6;
    const glm::vec3 side = second[1].position - second[0].position;
    EXPECT_NEAR(glm::length(side), 0.1f, 1e-5f);
    EXPECT_NEAR(glm::dot(side, glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-5f) << "square to the segment";
    // With the eye at the origin, the segment's midpoint (1, 1, 4) is itself the line of sight;
    // side is about (0.097, 0, -0.024) or its opposite, and 0.097 - 4 * 0.024 is about 0.
    EXPECT_NEAR(glm::dot(side, glm::vec3(1.0f, 1.0f, 4.0f)), 0.0f, 1e-5f) << "and to the way to the eye";
}

} // namespace
