/*
 * Checks the matrix that fits a shadow map around a box of the scene, and the helpers that build
 * such boxes. Corners and points are sent through the matrix and compared in the -1 to 1 range of
 * clip space. The fit must hold the box without slack, and a point must land on the same place in
 * the map as its shadow.
 */
#include "desktop/ShadowFit.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using desktop::ShadowFit;

// The direction towards the light may have any length; the test normalizes it.
struct LightCase {
    const char* name;
    glm::vec3 toLight;
};

class ShadowFitTest : public ::testing::TestWithParam<LightCase> {};

// The diorama of a level: a floor 12 m wide, a back wall, characters between.
const engine::Bounds diorama{{0.0f, 3.0f, 2.0f}, {7.0f, 4.0f, 6.0f}};

// Divides by w, so the results can be compared with -1 and 1 whatever the projection.
glm::vec3 clip(const glm::mat4& matrix, glm::vec3 point) {
    glm::vec4 seen = matrix * glm::vec4(point, 1.0f);
    return glm::vec3(seen) / seen.w;
}

// Every corner inside the map, the map's sides touched (no texel spent outside the diorama), and
// depth growing away from the light, which the shadow test relies on.
TEST_P(ShadowFitTest, TheMapJustHoldsTheDioramaWithDepthAwayFromTheLight) {
    const glm::vec3 toLight = glm::normalize(GetParam().toLight);
    const glm::mat4 fit = ShadowFit::lightViewProjection(diorama, toLight);
    // Both start beyond the opposite end of the range, so the first corner replaces them.
    glm::vec3 low(10.0f), high(-10.0f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the signs: i = 5 gives +x, -y, +z, the corner (7, -1, 8).
        glm::vec3 corner =
            diorama.center + diorama.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        glm::vec3 seen = clip(fit, corner);
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(low[axis], -1.0f) << "axis " << axis;
        EXPECT_LE(high[axis], 1.0f) << "axis " << axis;
        // With the checks above, each end must lie within 0.01 of the map's edge, depth included.
        EXPECT_LT(low[axis], -0.99f) << "axis " << axis;
        EXPECT_GT(high[axis], 0.99f) << "axis " << axis;
    }
    const glm::vec3 nearLight = diorama.center + toLight, farFromLight = diorama.center - toLight;
    EXPECT_LT(clip(fit, nearLight).z, clip(fit, farFromLight).z);
    // A point and its shadow on the floor fall on one texel.
    const glm::vec3 head{0.5f, 2.0f, 1.0f};
    // Slides the head along the light to the floor at y = -1. With the light overhead it drops 3,
    // to (0.5, -1, 1). The light must not be level, as its y is the divisor.
    const glm::vec3 shadow = head - toLight * ((head.y + 1.0f) / toLight.y);
    EXPECT_NEAR(clip(fit, head).x, clip(fit, shadow).x, 1e-4f);
    EXPECT_NEAR(clip(fit, head).y, clip(fit, shadow).y, 1e-4f);
}

// Overhead is the edge case: the light runs along the y axis, which then cannot serve as the
// view's up direction.
INSTANTIATE_TEST_SUITE_P(Lights, ShadowFitTest,
                         ::testing::Values(LightCase{"Slanted", {0.4f, 1.0f, -0.6f}},
                                           LightCase{"Overhead", {0.0f, 1.0f, 0.0f}},
                                           LightCase{"Low", {-1.0f, 0.2f, 0.3f}}),
                         [](const ::testing::TestParamInfo<LightCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ShadowFitBoundsTest, WorldBoundsHoldTheTurnedBoxAndEncloseJoinsThem) {
    // The box turns about its own centre and then moves, so the centre ends at the translation. At
    // 45 degrees its half width grows from 1 to the square root of 2.
    const glm::mat4 model =
        glm::rotate(glm::translate(glm::mat4(1.0f), {1.0f, 2.0f, 3.0f}), glm::radians(45.0f), {0, 1, 0});
    const engine::Bounds turned = ShadowFit::worldBounds({{0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 1.0f}}, model);
    EXPECT_NEAR(turned.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(turned.extents.y, 0.5f, 1e-5f);
    const engine::Bounds both = ShadowFit::enclose({{0, 0, 0}, {1, 1, 1}}, {{4, 0, 0}, {1, 2, 1}});
    EXPECT_EQ(both.min(), glm::vec3(-1, -2, -1));
    EXPECT_EQ(both.max(), glm::vec3(5, 2, 1));
}

} // namespace
