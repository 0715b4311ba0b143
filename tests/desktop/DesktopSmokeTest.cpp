#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

const std::string smokeProgram = std::string(KNOCKABOUT_TEST_BIN_DIR) + "/desktop_smoke";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Pixel (x, y) counted from the top left, as the PNG stores it.
    glm::ivec3 at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

Picture load(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data) {
        picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
        stbi_image_free(data);
    }
    return picture;
}

bool near(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 6) {
    glm::ivec3 off = glm::abs(actual - expected);
    return off.x <= tolerance && off.y <= tolerance && off.z <= tolerance;
}

class DesktopSmokeTest : public ::testing::Test {
protected:
    // Runs the smoke program with `prefix` before it; returns its exit code, its output in `log`.
    int runSmoke(const std::string& prefix, const std::string& flags = "") {
        std::string command = prefix + " '" + smokeProgram + "' '" + (dir / "shot.png").string() + "' '" +
                              (dir / "store.json").string() + "' " + flags + " > '" + (dir / "log.txt").string() +
                              "' 2>&1";
        int status = std::system(command.c_str());
        log = readFile(dir / "log.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing_support::TempDir dir;
    std::string log;
};

// The window under a virtual display, drawing the scene of tests/helpers/desktop_smoke.cpp at the
// default 540 x 960: half the canvas in each direction.
TEST_F(DesktopSmokeTest, DrawsTheSceneAndTheUiIntoTheScreenshot) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    ASSERT_EQ(runSmoke("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24'"), 0) << log;
    Picture shot = load(dir / "shot.png");
    ASSERT_EQ(shot.width, 540) << log;
    ASSERT_EQ(shot.height, 960);

    const glm::ivec3 sky{51, 77, 204}, yellow{255, 217, 26}, fill{0, 255, 0}, track{26, 26, 26};
    EXPECT_TRUE(near(shot.at(500, 150), sky)) << "camera background below the bar";
    EXPECT_TRUE(near(shot.at(400, 50), yellow)) << "the top bar, drawn at the top, not flipped";
    EXPECT_TRUE(near(shot.at(50, 50), glm::ivec3(255))) << "the star, over the bar it is a child of";
    EXPECT_TRUE(near(shot.at(120, 860), fill)) << "the slider's quarter fill";
    EXPECT_TRUE(near(shot.at(400, 860), track)) << "the slider's empty track";

    glm::ivec3 box = shot.at(270, 480);
    EXPECT_GT(box.r, box.g + 40) << "the red box lit in the middle of the view";
    EXPECT_GT(box.r, box.b + 40);

    int whiteInTitle = 0;
    for (int y = 190; y < 250; ++y)
        for (int x = 70; x < 470; ++x)
            whiteInTitle += near(shot.at(x, y), glm::ivec3(255), 30);
    EXPECT_GT(whiteInTitle, 500) << "the title's glyphs";
}

// The scene holds a sphere collider without a mesh at the left of the sky; only the debug view
// draws it, in white lines.
TEST_F(DesktopSmokeTest, ThePhysicsDebugViewDrawsCollidersAsLines) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    auto whiteWhereTheColliderIs = [](const Picture& shot) {
        int white = 0;
        for (int y = 275; y < 380; ++y)
            for (int x = 5; x < 95; ++x)
                white += near(shot.at(x, y), glm::ivec3(255), 60);
        return white;
    };
    const std::string display = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24'";
    ASSERT_EQ(runSmoke(display), 0) << log;
    EXPECT_EQ(whiteWhereTheColliderIs(load(dir / "shot.png")), 0);
    ASSERT_EQ(runSmoke(display, "--physics-debug"), 0) << log;
    EXPECT_GT(whiteWhereTheColliderIs(load(dir / "shot.png")), 100);
}

TEST_F(DesktopSmokeTest, WithoutADisplayItFailsWithAClearMessage) {
    EXPECT_NE(runSmoke("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"), 0);
    EXPECT_NE(log.find("cannot open the game window"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

} // namespace
