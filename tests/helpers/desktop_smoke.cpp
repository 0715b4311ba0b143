// Opens the game window on a small scene built in code, draws a few frames and writes a
// screenshot of the last one; the window is 540 x 960 unless a size is given. DesktopSmokeTest checks the
// picture against the layout below.
#include "app/EngineHost.h"
#include "desktop/DesktopApp.h"
#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <cstdio>
#include <string>

namespace {

void buildScene(engine::Host& world) {
    auto& eye = world.createObject("Camera");
    eye.pose.setLocalPosition({0.0f, 1.5f, -6.0f});
    eye.pose.lookAt({0.0f, 0.5f, 0.0f});
    eye.addComponent<engine::Camera>()->background = {0.2f, 0.3f, 0.8f, 1.0f};

    auto& floor = world.createObject("Floor");
    auto* floorMesh = floor.addComponent<engine::MeshRenderer>();
    floorMesh->mesh = "plane";
    floorMesh->material = {"floor", {0.3f, 0.7f, 0.3f, 1.0f}};

    auto& box = world.createObject("Box");
    box.pose.setLocalPosition({0.0f, 0.5f, 0.0f});
    box.pose.setLocalEulerDegrees({0.0f, 30.0f, 0.0f});
    box.addComponent<engine::MeshRenderer>()->material = {"box", {0.9f, 0.2f, 0.2f, 1.0f}};

    // A collider with no mesh, above the box: only the physics debug view shows it.
    auto& ball = world.createObject("Ball");
    ball.pose.setLocalPosition({-1.6f, 1.6f, 0.0f});
    ball.addComponent<engine::SphereCollider>()->setRadius(0.4f);

    // A yellow bar across the top 200 canvas pixels, with a white star at its left.
    auto& bar = world.createObject("Top Bar");
    auto* barRect = bar.addComponent<engine::UiRect>();
    barRect->anchor = {0.5f, 1.0f};
    barRect->anchoredPosition = {0.0f, -100.0f};
    barRect->size = {1080.0f, 200.0f};
    bar.addComponent<engine::Image>()->color = {1.0f, 0.85f, 0.1f, 1.0f};
    auto& star = world.createObject("Star", &bar);
    auto* starRect = star.addComponent<engine::UiRect>();
    starRect->anchor = {0.0f, 0.5f};
    starRect->anchoredPosition = {100.0f, 0.0f};
    starRect->size = {160.0f, 160.0f};
    auto* starImage = star.addComponent<engine::Image>();
    starImage->icon = "star";

    // A quarter-full green slider 800 x 60 canvas pixels, centred 200 above the bottom.
    auto& progress = world.createObject("Progress");
    auto* progressRect = progress.addComponent<engine::UiRect>();
    progressRect->anchor = {0.5f, 0.0f};
    progressRect->anchoredPosition = {0.0f, 200.0f};
    progressRect->size = {800.0f, 60.0f};
    auto* slider = progress.addComponent<engine::Slider>();
    slider->fillColor = {0.0f, 1.0f, 0.0f, 1.0f};
    slider->backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
    slider->setValue(0.25f);

    // White text in an 800 x 160 rectangle 500 canvas pixels above the centre.
    auto& title = world.createObject("Title");
    auto* titleRect = title.addComponent<engine::UiRect>();
    titleRect->anchoredPosition = {0.0f, 500.0f};
    titleRect->size = {800.0f, 160.0f};
    auto* text = title.addComponent<engine::Text>();
    text->text = "Knockabout";
    text->fontSize = 110.0f;
}

} // namespace

int main(int argc, char** argv) {
    bool physicsDebug = argc >= 4 && std::string(argv[argc - 1]) == "--physics-debug";
    int sizeArgument = physicsDebug ? argc - 1 : argc;
    auto size = sizeArgument == 4 ? desktop::DesktopOptions::parseSize(argv[3])
                                  : std::optional<glm::ivec2>(glm::ivec2(540, 960));
    if (sizeArgument < 3 || sizeArgument > 4 || !size) {
        std::fprintf(stderr,
                     "usage: desktop_smoke <screenshot.png> <store file> [WIDTHxHEIGHT] [--physics-debug]\n");
        return 2;
    }
    engine::KeyValueStore store(argv[2]);
    app::EngineHost world(store, nullptr);
    buildScene(world);
    desktop::DesktopOptions options;
    options.size = *size;
    options.maxFrames = 5;
    options.screenshotPath = argv[1];
    options.physicsDebug = physicsDebug;
    return desktop::DesktopApp(world, options).run();
}
