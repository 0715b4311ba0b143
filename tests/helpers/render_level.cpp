// Plays the first level of the game's content in the window for a few seconds, with a red decal
// projected onto the floor beside the character once the level stands, and writes a screenshot of
// the last frame. Then prints where, in the game area, the picture should show things, as
// "<what> x y" lines with x and y from 0 to 1 from the top left: "head" (the character's head),
// "shadow" (the floor point in the head's shadow), "decal" (the decal's centre on the floor),
// "floor" (a lit floor point beside the shadow) and "glass" (a lit floor point behind a pane of clear
// glass). RenderLevelTest checks the picture against them.
#include "app/GameSession.h"
#include "desktop/DesktopApp.h"
#include "engine/Host.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/DeploymentSettings.h"
#include "game_core/BuildIndex.h"

#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace {

constexpr float floorTop = -0.9f; // the first level's floor: a 0.2 m slab centred 1 m down
const glm::vec3 decalCentre{1.6f, floorTop, -1.5f};
const glm::vec3 behindGlass{-1.6f, floorTop, -1.5f};

engine::SceneObject* headOf(engine::Host& world) {
    engine::SceneObject* head = nullptr;
    world.forEachRoot([&](engine::SceneObject* root) {
        root->forEachInChildren<engine::Collider>([&](engine::Collider* collider) {
            if (!head && collider->object().tag == "head")
                head = &collider->object();
        });
    });
    return head;
}

// The floor decal, a projector 0.3 m above the floor looking down into it.
void addDecal(engine::Host& world) {
    auto& mark = world.createObject("Test Decal");
    mark.pose.setPosition(decalCentre + glm::vec3(0.0f, 0.3f, 0.0f));
    mark.pose.setRotation(glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f))));
    auto* decal = mark.addComponent<engine::DecalProjector>();
    decal->width = 0.8f;
    decal->height = 0.8f;
    decal->depth = 0.6f;
    decal->material = {"splat", {0.85f, 0.05f, 0.05f, 1.0f}};
}

// A small pane of clear glass facing the camera, halfway from the floor behind it to the eye. It is
// a box, as the floor is, and it comes first among the boxes (a child of the first root): drawn
// before the floor, it must not hide it.
void addPane(engine::Host& world, const engine::Camera& camera) {
    const glm::vec3 eye(camera.object().pose.worldMatrix()[3]);
    auto& pane = world.createObject("Test Pane");
    pane.pose.setPosition(glm::mix(behindGlass, eye, 0.5f));
    pane.pose.setRotation(glm::quatLookAt(glm::normalize(eye - behindGlass), glm::vec3(0.0f, 1.0f, 0.0f)));
    pane.pose.setLocalScale({0.4f, 0.4f, 0.01f});
    pane.addComponent<engine::MeshRenderer>()->material = {"glass", {0.9f, 0.9f, 0.9f, 0.4f}};
    engine::SceneObject* first = nullptr;
    world.forEachRoot([&](engine::SceneObject* root) {
        if (!first && root != &pane && root->activeInHierarchy())
            first = root;
    });
    pane.setParent(first);
}

void print(const char* what, const engine::Camera& camera, glm::vec3 point) {
    const glm::vec2 area(540.0f, 960.0f);
    const glm::vec3 seen = camera.worldToScreenPoint(point, area);
    std::printf("%s %.4f %.4f\n", what, seen.x / area.x, 1.0f - seen.y / area.y);
}

} // namespace

int main(int argc, char** argv) {
    auto size = argc == 4 ? desktop::DesktopOptions::parseSize(argv[3]) : std::nullopt;
    if (!size) {
        std::fprintf(stderr, "usage: render_level <screenshot.png> <data dir> <WIDTHxHEIGHT>\n");
        return 2;
    }
    std::string error;
    auto settings = engine::services::DeploymentSettings::load(KNOCKABOUT_CONFIG_FILE, error);
    if (!settings) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    app::GameSession session(argv[2], KNOCKABOUT_CONTENT_DIR, *settings);
    engine::Host& world = session.world();
    if (!world.loadSceneNow(game::buildIndex::GameScene))
        return 1;
    desktop::DesktopOptions options;
    options.size = *size;
    options.maxFrames = 60;
    options.screenshotPath = argv[1];
    long frame = 0;
    options.betweenFrames = [&] {
        session.services().answerBetweenFrames();
        if (++frame == 20) {
            addDecal(world);
            if (const engine::Camera* camera = engine::Camera::main(world))
                addPane(world, *camera);
        }
    };
    int exitCode = desktop::DesktopApp(world, options).run();
    engine::Camera* camera = engine::Camera::main(world);
    engine::SceneObject* head = headOf(world);
    engine::Light* light = engine::Light::main(world);
    if (exitCode != 0 || !camera || !head || !light)
        return exitCode != 0 ? exitCode : 1;
    // The middle of the head, not the bone's origin at the neck.
    const glm::vec3 headAt =
        head->pose.worldMatrix() * glm::vec4(head->find<engine::Collider>()->center(), 1.0f);
    const glm::vec3 toLight = light->toLight();
    const glm::vec3 shadowAt = headAt - toLight * ((headAt.y - floorTop) / toLight.y);
    print("head", *camera, headAt);
    print("shadow", *camera, shadowAt);
    print("decal", *camera, decalCentre);
    print("floor", *camera, shadowAt + glm::vec3(1.2f, 0.0f, 0.0f));
    print("glass", *camera, behindGlass);
    return 0;
}
