#include "audio/SoundsManager.h"
#include "engine/Audio.h"
#include "engine/FrameStage.h"
#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "game_flow/GamePlayManager.h"
#include "support/AllocationCounter.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Touch;
using engine::TouchPhase;

// Keeps a timed call and a timed routine going through the level, and counts the button's taps,
// each of which also sounds a strike on metal.
class PlayDriver : public engine::Component {
public:
    int timedCalls = 0;
    int routineSteps = 0;
    int taps = 0;
    bool startRoutineNextTick = false;

    void onFirstFrame() override {
        invoke("Tick", 0.1f);
        startRoutine(keepStepping());
    }
    void onFrameTick() override {
        if (std::exchange(startRoutineNextTick, false))
            startRoutine(keepStepping());
    }
    void Tick() {
        ++timedCalls;
        invoke("Tick", 0.1f);
    }
    void Tap() {
        ++taps;
        game::GamePlayManager::Instance->_soundManager->playImpact(game::SurfaceKind::metal, 1.0f);
    }

private:
    engine::Routine keepStepping() {
        for (;;) {
            co_await engine::Routine::seconds(0.05f);
            ++routineSteps;
            co_await engine::Routine::nextFrame();
        }
    }
};

// Reads what the window's renderer reads each frame: every mesh renderer's world matrix and
// colour, the camera, and the UI rectangles in draw order.
class RenderReader final : public engine::FrameStage {
public:
    int drawn = 0;
    engine::StageSlot slot() const override { return engine::StageSlot::Render; }
    void run(engine::Host& world) override {
        glm::vec4 sum(0.0f);
        world.forEachRoot([&](engine::SceneObject* root) {
            root->forEachInChildren<engine::MeshRenderer>([&](const engine::MeshRenderer* renderer) {
                sum += renderer->object().pose.worldMatrix()[3] + renderer->material.color;
                ++drawn;
            });
        });
        if (const auto* camera = world.findComponent<engine::Camera>())
            sum += glm::vec4(camera->object().pose.position(), camera->fieldOfView);
        glm::vec2 screen = world.input().screenSize();
        world.ui().forEachRectInDrawOrder(
            [&](const engine::UiRect* rect) { sum.x += rect->screenRect(screen).max.x; });
        checksum += sum.x + sum.y + sum.z + sum.w;
    }
    float checksum = 0.0f;
};

constexpr glm::vec2 buttonCentre{540.0f, 1700.0f};
constexpr glm::vec2 playArea{540.0f, 800.0f};

// A touch that aims and lifts in the play area, then a tap on the button, every 30 frames.
std::vector<std::vector<Touch>> touchScript() {
    std::vector<std::vector<Touch>> frames(30);
    frames[0] = {{0, playArea, TouchPhase::Began}};
    for (int frame = 1; frame < 10; ++frame)
        frames[frame] = {{0, playArea + glm::vec2(8.0f * frame, 4.0f * frame), TouchPhase::Moved}};
    // Lifted in the bottom strip, where the weapon refuses it: a shot creates its projectiles from
    // their template, which allocates, and this counts the aiming frames.
    frames[10] = {{0, glm::vec2(playArea.x, 100.0f), TouchPhase::Ended}};
    frames[15] = {{1, buttonCentre, TouchPhase::Began}};
    frames[16] = {{1, buttonCentre, TouchPhase::Ended}};
    return frames;
}

class FrameAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = (engine::TypeRegistry::instance()
                                            .add<PlayDriver>("AllocationPlayDriver")
                                            .method("Tick", &PlayDriver::Tick)
                                            .method("Tap", &PlayDriver::Tap),
                                        true);
        (void)registered;
        game.startGameScene();
        engine::Host& world = game.world();
        engine::SceneObject& holder = world.createObject("Allocation Driver");
        driver = holder.addComponent<PlayDriver>();
        auto* rect = holder.addComponent<engine::UiRect>();
        rect->anchoredPosition = buttonCentre - engine::UiRect::canvasSize * 0.5f;
        rect->size = {200.0f, 120.0f};
        holder.addComponent<engine::Image>();
        holder.addComponent<engine::AudioSource>()->clip = {"click"};
        auto* button = holder.addComponent<engine::Button>();
        button->onClick.push_back({driver, driver->type()->method("Tap"), 0});
        reader = &world.addStage<RenderReader>();
        game.test().stepSeconds(1.0f); // past the start's timed calls
    }

    // Runs `frames` frames of the touch script with the allocation counter on; returns its count.
    long countedFrames(int frames) {
        engine::Input& input = game.world().input();
        testing_support::AllocationCounter::start();
        for (int frame = 0; frame < frames; ++frame) {
            input.setTouches(script[frame % script.size()]);
            game.test().step();
        }
        return testing_support::AllocationCounter::stop();
    }

    testing_support::GameWorld game;
    PlayDriver* driver = nullptr;
    RenderReader* reader = nullptr;
    const std::vector<std::vector<Touch>> script = touchScript();
};

TEST_F(FrameAllocationTest, ALevelInPlayAllocatesNothingPerFrame) {
    countedFrames(60); // lets every list the play touches grow to its size
    int calls = driver->timedCalls, steps = driver->routineSteps, taps = driver->taps, drawn = reader->drawn;

    EXPECT_EQ(countedFrames(120), 0);
    EXPECT_GT(driver->timedCalls, calls + 5) << "the timed call kept running";
    EXPECT_GT(driver->routineSteps, steps + 5) << "the routine kept running";
    EXPECT_EQ(driver->taps, taps + 4) << "every scripted tap clicked the button";

    game.world().audio().keepPlays(true);
    countedFrames(30);
    std::vector<std::string> heard;
    for (const engine::Audio::Play& play : game.world().audio().plays())
        heard.push_back(play.start.clip);
    EXPECT_EQ(heard, (std::vector<std::string>{"click", "impact_metal"})) << "the counted taps sounded";
    EXPECT_GT(reader->drawn, drawn) << "the render stage saw the level's meshes";
}

TEST_F(FrameAllocationTest, TheCounterSeesAnAllocationInAFrame) {
    countedFrames(60);
    driver->startRoutineNextTick = true; // a new routine takes memory for its frame
    EXPECT_GT(countedFrames(1), 0);
}

} // namespace
