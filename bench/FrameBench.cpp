// A full headless frame of a level in play against the Bullet step inside it: the game scene with
// level 3 and seven more characters (ten in all, each with its look-at on) and 30 live pistol
// bullets drifting above them. Each frame lasts one 0.02 s physics step, so it holds frame ticks,
// timed calls, animation, the look-at pass, the pose sync of the bodies and one Bullet step. The
// baseline is Bullet's own step of the same bodies, timed by the physics world around its call
// into Bullet in the same frames, so both figures come from one run; the ratio is frame time over
// Bullet step time.
#include "app/EngineHost.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/LocalServices.h"
#include "game_flow/BuildIndex.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/GameTypes.h"
#include "game_flow/StoredKeys.h"
#include "game_flow/UIManager.h"
#include "player/Bullet.h"
#include "ragdoll/animatorIl.h"
#include "ragdoll/characterscript.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float frameSeconds = 0.02f; // one physics step per frame
constexpr int extraCharacters = 7;
constexpr int projectileCount = 30;
// Strikers remove themselves 1.5 s after launch, so a fresh volley replaces the bullets this often.
constexpr int framesPerVolley = 60;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Level {
    explicit Level(const fs::path& directory)
        : storeFile(directory / "store.json"), store(storeFile), library(KNOCKABOUT_CONTENT_DIR),
          scenes(library), world(store, &scenes),
          services(
              engine::services::DeploymentSettings{}, directory, [this] { return world.publishedTime(); },
              world.mainThread()) {
        world.setServices(&services);
    }
    ~Level() {
        world.quit();
        world.setServices(nullptr);
    }

    void build() {
        store.write(game::keys::LevelIndex.name, 2);
        world.loadSceneNow(game::buildIndex::GameScene);
        for (int frame = 0; frame < 60; ++frame)
            world.advanceFrame(frameSeconds);
        game::GamePlayManager& manager = *game::GamePlayManager::Instance;
        engine::SceneObject* levelRoot = &manager._uiManager->_leveldata->object();
        for (int i = 0; i < extraCharacters; ++i) {
            engine::SceneObject* character =
                world.instantiate(*library.get("characters/humanoid"), levelRoot);
            character->pose.setPosition({-3.0f + float(i), -0.9f, 2.5f});
            character->pose.setLocalEulerDegrees({0.0f, 180.0f, 0.0f});
        }
        world.advanceFrame(frameSeconds);
        for (game::characterscript* character : allCharacters())
            if (character->IKAnim)
                character->IKAnim->isActiveIk = true;
        launchVolley();
    }

    std::vector<game::characterscript*> allCharacters() {
        std::vector<game::characterscript*> found;
        world.forEachRoot([&](engine::SceneObject* root) {
            for (game::characterscript* character : root->findAllInChildren<game::characterscript>())
                found.push_back(character);
        });
        return found;
    }

    // In rows above the characters, drifting slowly so that they touch nothing; the last volley's
    // bullets go at the end of the frame.
    void launchVolley() {
        for (const engine::Ref<game::Bullet>& bullet : bullets)
            if (bullet)
                world.destroy(bullet->object());
        bullets.clear();
        for (int i = 0; i < projectileCount; ++i) {
            engine::SceneObject* shot = world.instantiate(*library.get("weapons/projectiles/pistol-bullet"));
            shot->pose.setPosition({-3.0f + 0.6f * float(i % 10), 3.5f + 0.4f * float(i / 10), -2.0f});
            bullets.push_back(shot->find<game::Bullet>());
            bullets.back()->Init({0.0f, 0.0f, 1.0f});
        }
    }

    fs::path storeFile;
    engine::KeyValueStore store;
    engine::TemplateLibrary library;
    engine::DataSceneSource scenes;
    app::EngineHost world;
    engine::services::LocalServices services;
    std::vector<engine::Ref<game::Bullet>> bullets;
};

Level* level = nullptr;
double frameTotal = 0.0;
double bulletTotal = 0.0;
int liveCharacters = 0;

void LevelFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        if (++frames % framesPerVolley == 0) {
            level->launchVolley();
            level->world.advanceFrame(frameSeconds); // the old volley goes, the new one enters the physics
        }
        double bulletBefore = level->world.physics().bulletStepSeconds();
        Clock::time_point start = Clock::now();
        level->world.advanceFrame(frameSeconds);
        double frame = seconds(start);
        state.SetIterationTime(frame);
        frameTotal += frame;
        bulletTotal += level->world.physics().bulletStepSeconds() - bulletBefore;
    }
    state.counters["characters"] = liveCharacters;
    state.counters["projectiles"] = double(level->bullets.size());
}

} // namespace

int main(int argc, char** argv) {
    fs::path directory = fs::temp_directory_path() / ("knockabout-FrameBench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    game::registerGameTypes();
    engine::Log::setEnabled(false);
    int exitCode = 0;
    {
        Level built(directory);
        built.build();
        level = &built;
        liveCharacters = int(built.allCharacters().size());
        benchmark::RegisterBenchmark("LevelFrame", LevelFrame)
            ->UseManualTime()
            ->MinTime(0.3)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            exitCode = 1;
        } else {
            bench_support::RatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            double ratio = bulletTotal > 0.0 ? frameTotal / bulletTotal : 0.0;
            std::printf(
                "level frame (%d characters, %d projectiles) / its Bullet step ratio: %.3f (goal <= 1.3); "
                "share of the frame outside the Bullet step: %.0f%%\n",
                liveCharacters, projectileCount, ratio,
                frameTotal > 0.0 ? 100.0 * (1.0 - bulletTotal / frameTotal) : 0.0);
        }
        benchmark::Shutdown();
    }
    std::error_code ignored;
    fs::remove_all(directory, ignored);
    return exitCode;
}
