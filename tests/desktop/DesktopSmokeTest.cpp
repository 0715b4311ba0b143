#include "support/Picture.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <cstdlib>
#include <fstream>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using testing_support::near;
using testing_support::Picture;
using testing_support::virtualDisplay;

const std::string smokeProgram = std::string(KNOCKABOUT_TEST_BIN_DIR) + "/desktop_smoke";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

class DesktopSmokeTest : public ::testing::Test {
protected:
    // Runs the smoke program with `prefix` before it; returns its exit code, its output in `log`.
    int runSmoke(const std::string& prefix, const std::string& size = "540x960",
                 const std::string& flags = "") {
        std::string command = prefix + " '" + smokeProgram + "' '" + (dir / "shot.png").string() + "' '" +
                              (dir / "store.json").string() + "' " + size + " " + flags + " > '" +
                              (dir / "log.txt").string() + "' 2>&1";
        int status = std::system(command.c_str());
        log = readFile(dir / "log.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing_support::TempDir dir;
    std::string log;
};

struct WindowShape {
    const char* name;
    const char* size;
    glm::ivec2 picture;   // the screenshot's size: the whole window
    glm::ivec2 areaStart; // the game area's top left corner in the picture
    int areaHeight;       // 960, or more on a phone's shape
};

class DesktopSmokeShapeTest : public DesktopSmokeTest, public ::testing::WithParamInterface<WindowShape> {};

// The window under a virtual display, drawing the scene of tests/helpers/desktop_smoke.cpp into a
// game area 540 wide (half the canvas), letterboxed in a window of another shape. On a phone's
// shape the area is taller: the top bar stays at its top, the slider at its bottom, the rest in
// its middle.
TEST_P(DesktopSmokeShapeTest, DrawsTheSceneAndTheUiIntoTheGameArea) {
    if (testing_support::virtualDisplayMissing())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    const WindowShape& shape = GetParam();
    ASSERT_EQ(runSmoke(virtualDisplay, shape.size), 0) << log;
    Picture shot = Picture::load(dir / "shot.png");
    ASSERT_EQ(shot.width, shape.picture.x) << log;
    ASSERT_EQ(shot.height, shape.picture.y);
    auto at = [&](int x, int y) { return shot.at(shape.areaStart.x + x, shape.areaStart.y + y); };
    const int middle = (shape.areaHeight - 960) / 2, bottom = shape.areaHeight - 960;

    const glm::ivec3 sky{51, 77, 204}, yellow{255, 217, 26}, fill{0, 255, 0}, track{26, 26, 26},
        black{0, 0, 0};
    EXPECT_TRUE(near(at(500, 150), sky)) << "camera background below the bar";
    EXPECT_TRUE(near(at(400, 50), yellow)) << "the top bar, drawn at the top, not flipped";
    EXPECT_TRUE(near(at(50, 50), glm::ivec3(255))) << "the star, over the bar it is a child of";
    EXPECT_TRUE(near(at(120, 860 + bottom), fill)) << "the slider's quarter fill";
    EXPECT_TRUE(near(at(400, 860 + bottom), track)) << "the slider's empty track";

    glm::ivec3 box = at(270, 480 + middle);
    EXPECT_GT(box.r, box.g + 40) << "the red box lit in the middle of the view";
    EXPECT_GT(box.r, box.b + 40);

    int whiteInTitle = 0;
    for (int y = 190 + middle; y < 250 + middle; ++y)
        for (int x = 70; x < 470; ++x)
            whiteInTitle += near(at(x, y), glm::ivec3(255), 30);
    EXPECT_GT(whiteInTitle, 500) << "the title's glyphs";

    if (shape.areaStart.x > 0) {
        EXPECT_TRUE(near(shot.at(shape.areaStart.x / 2, 50), black)) << "the left bar beside the top bar";
        EXPECT_TRUE(near(shot.at(shot.width - 1 - shape.areaStart.x / 2, 480), black)) << "the right bar";
    }
    if (shape.areaStart.y > 0) {
        EXPECT_TRUE(near(shot.at(270, shape.areaStart.y / 2), black)) << "the bar above";
        EXPECT_TRUE(near(shot.at(270, shot.height - 1 - shape.areaStart.y / 2), black)) << "the bar below";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DesktopSmokeShapeTest,
    ::testing::Values(WindowShape{"Default", "540x960", {540, 960}, {0, 0}, 960},
                      WindowShape{"Wider", "720x960", {720, 960}, {90, 0}, 960},
                      WindowShape{"PhoneShape", "540x1100", {540, 1100}, {0, 0}, 1100},
                      WindowShape{"TallerThanAPhone", "540x1400", {540, 1400}, {0, 70}, 1260}),
    [](const ::testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

// The scene holds a sphere collider without a mesh at the left of the sky; only the debug view
// draws it, in white lines.
TEST_F(DesktopSmokeTest, ThePhysicsDebugViewDrawsCollidersAsLines) {
    if (testing_support::virtualDisplayMissing())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    auto whiteWhereTheColliderIs = [](const Picture& shot) {
        int white = 0;
        for (int y = 275; y < 380; ++y)
            for (int x = 5; x < 95; ++x)
                white += near(shot.at(x, y), glm::ivec3(255), 60);
        return white;
    };
    ASSERT_EQ(runSmoke(testing_support::virtualDisplay), 0) << log;
    EXPECT_EQ(whiteWhereTheColliderIs(Picture::load(dir / "shot.png")), 0);
    ASSERT_EQ(runSmoke(testing_support::virtualDisplay, "540x960", "--physics-debug"), 0) << log;
    EXPECT_GT(whiteWhereTheColliderIs(Picture::load(dir / "shot.png")), 100);
}

// The real game after its first win: the interstitial's card covers the game area.
TEST_F(DesktopSmokeTest, AnInterstitialAfterALevelDrawsItsCardWithACloseButton) {
    if (testing_support::virtualDisplayMissing())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    const std::string command = std::string(virtualDisplay) + " '" + KNOCKABOUT_TEST_BIN_DIR +
                                "/ad_card_smoke' '" + (dir / "card.png").string() + "' '" +
                                dir.path().string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir / "log.txt");
    Picture shot = Picture::load(dir / "card.png");
    ASSERT_EQ(shot.width, 540);
    EXPECT_TRUE(near(shot.at(8, 480), {22, 24, 31})) << "the card's shade over the game";
    EXPECT_TRUE(near(shot.at(60, 300), {46, 51, 71})) << "the card itself";
    EXPECT_TRUE(near(shot.at(462, 55), glm::ivec3(255))) << "the close button at the top right";
}

// A player's click on the close button, sent to the window, dismisses the card long before its
// display time would; two Escapes then quit. A second click stands in for a first one that a busy
// machine delivered before the window was ready.
TEST_F(DesktopSmokeTest, TheCloseButtonOfTheInterstitialCardDismissesIt) {
    if (testing_support::virtualDisplayMissing() || std::system("command -v xdotool > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    std::ofstream(dir / "ads.json") << R"({"mediation": {"interstitial": {"display_seconds": 600}}})";
    std::ofstream(dir / "player.sh")
        << "'" << KNOCKABOUT_TEST_BIN_DIR << "/ad_card_smoke' - '" << dir.path().string()
        << "' & game=$!\n"
           "window=$(xdotool search --sync --onlyvisible --name '^Knockabout$' | head -1)\n"
           "sleep 1; xdotool mousemove --window $window 485 55 click 1\n"
           "sleep 0.5; xdotool click 1\n"
           "sleep 1; xdotool key --window $window Escape\n"
           "sleep 0.3; xdotool key --window $window Escape\n"
           "wait $game\n";
    const std::string command = "SDL_AUDIODRIVER=dummy timeout 30 xvfb-run -a sh '" +
                                (dir / "player.sh").string() + "' > '" + (dir / "log.txt").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir / "log.txt");
    const std::string records = readFile(dir / "records" / "mediation.jsonl");
    EXPECT_NE(records.find(R"("call":"show","format":"Interstitial")"), std::string::npos);
    EXPECT_NE(records.find(R"("call":"hidden","format":"Interstitial")"), std::string::npos) << records;
}

// The real game in a window, a finger aiming, the banner up and then the interstitial's card:
// the frames the window runs allocate nothing, and the counter does see an allocation made on
// purpose (see tests/helpers/window_allocations.cpp).
TEST_F(DesktopSmokeTest, AWindowedLevelInPlayAllocatesNothingPerFrame) {
    if (testing_support::virtualDisplayMissing())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    const std::string command = std::string(virtualDisplay) + " '" + KNOCKABOUT_TEST_BIN_DIR +
                                "/window_allocations' '" + dir.path().string() + "' > '" +
                                (dir / "log.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = readFile(dir / "log.txt");
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("play 60 frames 0 allocations"), std::string::npos) << output;
    EXPECT_NE(output.find("interstitial 60 frames 0 allocations"), std::string::npos) << output;
    EXPECT_NE(output.find("probe 5 frames 5 allocations"), std::string::npos) << output;
}

TEST_F(DesktopSmokeTest, WithoutADisplayItFailsWithAClearMessage) {
    EXPECT_NE(runSmoke("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"), 0);
    EXPECT_NE(log.find("cannot open the game window"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

} // namespace
