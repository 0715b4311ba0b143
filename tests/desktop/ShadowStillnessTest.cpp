/*
 * Checks when a shadow map drawn earlier may still be shown. keep() stores the bounds and light
 * matrix the map was drawn with, and stillShows() compares the current ones with them. Before the
 * first keep() the answer is no.
 */
#include "desktop/ShadowStillness.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace {

using desktop::ShadowStillness;
using engine::Bounds;

// A floor and a character standing on it, as the map was drawn.
const std::vector<Bounds> drawn = {{{0.0f, -1.0f, 0.0f}, {6.0f, 0.05f, 4.0f}},
                                   {{0.3f, 0.0f, 1.0f}, {0.25f, 0.9f, 0.15f}}};
// The map spans 12 by 8 units of the scene.
const glm::mat4 light = glm::ortho(-6.0f, 6.0f, -4.0f, 4.0f, 0.0f, 20.0f);

struct StillCase {
    const char* name;
    std::vector<Bounds> now;
    glm::mat4 light;
    bool stillShows;
};

// Leaves the floor as drawn, so only the character can make the map due.
std::vector<Bounds> withCharacter(glm::vec3 centre, glm::vec3 extents = {0.25f, 0.9f, 0.15f}) {
    return {drawn[0], {centre, extents}};
}

class ShadowStillnessTest : public ::testing::TestWithParam<StillCase> {};

TEST_P(ShadowStillnessTest, TheMapIsDueOnceSomethingMovesByAPixel) {
    ShadowStillness stillness;
    EXPECT_FALSE(stillness.stillShows(drawn, light)) << "no map drawn yet";
    // Every case is compared with this one stored state.
    stillness.keep(drawn, light);
    EXPECT_EQ(stillness.stillShows(GetParam().now, GetParam().light), GetParam().stillShows);
}

// A sway of 0.003 passes and a step of 0.01 does not. A changed size, number of boxes or light
// makes the map due even where the centres stay put.
INSTANTIATE_TEST_SUITE_P(
    Frames, ShadowStillnessTest,
    ::testing::Values(
        StillCase{"NothingMoved", drawn, light, true},
        StillCase{"SwayedUnderAPixel", withCharacter({0.303f, 0.002f, 1.0f}), light, true},
        StillCase{"SteppedAside", withCharacter({0.31f, 0.0f, 1.0f}), light, false},
        StillCase{"Fell", withCharacter({0.3f, -0.2f, 1.0f}), light, false},
        StillCase{"TurnedWider", withCharacter({0.3f, 0.0f, 1.0f}, {0.3f, 0.9f, 0.15f}), light, false},
        StillCase{
            "APropCameIn", {drawn[0], drawn[1], {{2.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f}}}, light, false},
        StillCase{"TheCharacterWentAway", {drawn[0]}, light, false},
        StillCase{"TheLightMoved", drawn, glm::translate(light, glm::vec3(0.0f, 0.01f, 0.0f)), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Small moves add up: the map is due once the surfaces have gone a pixel from where it was drawn,
// however slowly they went.
TEST(ShadowStillnessDriftTest, SlowMovesAddUpToADueMap) {
    ShadowStillness stillness;
    stillness.keep(drawn, light);
    int frame = 0;
    // keep() is not called again, so the distance grows from the stored position: 0, 1.5 and 3 mm
    // pass, and 4.5 mm at frame 3 ends the loop. If stillShows() took over the latest bounds, each
    // step would look small and the loop would not end.
    while (
        stillness.stillShows(withCharacter({0.3f + 0.0015f * static_cast<float>(frame), 0.0f, 1.0f}), light))
        ++frame;
    EXPECT_EQ(frame, 3) << "due at 4.5 mm, not held back by each frame's smaller step";
}

} // namespace
