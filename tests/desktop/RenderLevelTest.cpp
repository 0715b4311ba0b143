/*
 * Renders a level in a separate program under a virtual display, then checks colours in the
 * screenshot it saves. The program also prints named points as fractions of the game area, and
 * these tell the test where to look. The fixture runs the program and collects the points,
 * GameArea turns fractions into pixels and averages small squares, and the test compares those
 * averages. Comparisons are mostly relative, one channel or place against another.
 */
#include "support/Picture.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <cstdlib>
#include <fstream>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using testing_support::Picture;

// The build must define KNOCKABOUT_TEST_BIN_DIR as a string literal, the directory that holds the
// program.
const std::string levelProgram = std::string(KNOCKABOUT_TEST_BIN_DIR) + "/render_level";

struct WindowSize {
    const char* name;
    glm::ivec2 size;
};

class RenderLevelTest : public ::testing::TestWithParam<WindowSize> {
protected:
    // Runs the level program under the virtual display; reads the points it prints.
    int run(glm::ivec2 size) {
        const std::string sizeText = std::to_string(size.x) + "x" + std::to_string(size.y);
        // The paths are quoted so that spaces in them survive the shell. Errors go to the same
        // file as the output, so a failure message can show both.
        const std::string command = std::string(testing_support::virtualDisplay) + " '" + levelProgram +
                                    "' '" + (dir / "shot.png").string() + "' '" + dir.path().string() + "' " +
                                    sizeText + " > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream out(dir / "out.txt");
        for (std::string line; std::getline(out, line);) {
            log += line + "\n";
            std::istringstream fields(line);
            std::string what;
            glm::vec2 at;
            // Only a line that starts with a word and two numbers gives a point; others just go to
            // the log.
            if (fields >> what >> at.x >> at.y)
                points[what] = at;
        }
        // std::system returns a wait status, not the exit code. A program ended by a signal gives
        // -1, which fails the check for 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing_support::TempDir dir;
    std::map<std::string, glm::vec2> points;
    std::string log;
};

// The 9:16 game area centred in the picture, and the mean colour of a small square of it.
struct GameArea {
    // Held by reference, so the picture must outlive this object.
    const Picture& picture;
    glm::ivec2 origin, size;

    // A 480 x 640 picture gives a width of min(480, 360) = 360, a height of 640 and an origin of
    // (60, 0). At 540 x 960 the area is the whole picture.
    explicit GameArea(const Picture& shot) : picture(shot) {
        size.x = std::min(shot.width, shot.height * 9 / 16);
        size.y = size.x * 16 / 9;
        origin = (glm::ivec2(shot.width, shot.height) - size) / 2;
    }

    // Fractions run from the top left, y downwards: (0.5, 0.5) in the 480 x 640 picture is pixel
    // (240, 320).
    glm::ivec2 pixel(glm::vec2 at) const { return origin + glm::ivec2(at * glm::vec2(size)); }

    // A radius of 2 averages 25 pixels, which evens out noise and edges; 0 reads a single pixel.
    glm::vec3 mean(glm::vec2 at, int radius = 2) const {
        const glm::ivec2 centre = pixel(at);
        glm::vec3 sum(0.0f);
        int count = 0;
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x, ++count)
                sum += glm::vec3(picture.at(centre.x + x, centre.y + y));
        return sum / static_cast<float>(count);
    }
};

float brightness(glm::vec3 colour) {
    return (colour.r + colour.g + colour.b) / 3.0f;
}

// The first level a few seconds in, with a decal scripted onto the floor: the character where the
// camera projects its head, its shadow darker than the floor beside it, the decal's red on the
// floor, the floor through a pane of clear glass and the level label in white at the top.
TEST_P(RenderLevelTest, ShowsTheCharacterItsShadowTheDecalAndTheLabel) {
    if (testing_support::virtualDisplayMissing())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    ASSERT_EQ(run(GetParam().size), 0) << log;
    // Checked first because points[...] below would quietly add a missing name at (0, 0) and
    // sample the corner.
    for (const char* what : {"head", "shadow", "decal", "floor", "glass"})
        ASSERT_TRUE(points.count(what)) << what << " missing from\n" << log;
    const Picture shot = Picture::load(dir / "shot.png");
    ASSERT_EQ(glm::ivec2(shot.width, shot.height), GetParam().size) << log;
    const GameArea area(shot);

    const glm::vec3 head = area.mean(points["head"], 1);
    EXPECT_GT(head.r, head.b + 30.0f) << "skin, not the sky, wall or floor behind the head";

    const glm::vec3 shadow = area.mean(points["shadow"]), floor = area.mean(points["floor"]);
    EXPECT_LT(brightness(shadow), 0.8f * brightness(floor)) << "the head's shadow on the floor";

    const glm::vec3 decal = area.mean(points["decal"]);
    EXPECT_GT(decal.r, decal.g + 80.0f) << "the red decal on the floor";
    EXPECT_LT(std::abs(brightness(area.mean(points["decal"] + glm::vec2(0.0f, 0.06f))) - brightness(floor)),
              25.0f)
        << "the floor just below the decal is bare";

    const glm::vec3 throughGlass = area.mean(points["glass"]);
    EXPECT_GT(throughGlass.r, throughGlass.b + 25.0f)
        << "the brown floor through the glass, not the background";

    // Samples about 100 columns by 18 rows of single pixels across the top middle; averaging
    // squares would blur thin letters into the background.
    int white = 0;
    for (float y = 0.03f; y < 0.1f; y += 0.004f)
        for (float x = 0.3f; x < 0.7f; x += 0.004f)
            white += brightness(area.mean({x, y}, 0)) > 230.0f;
    EXPECT_GT(white, 40) << "the level label";
}

INSTANTIATE_TEST_SUITE_P(Windows, RenderLevelTest,
                         ::testing::Values(WindowSize{"Portrait", {540, 960}},
                                           WindowSize{"WideAndSmall", {480, 640}}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
