// Reading the world matrix of every object of a 300-object level after moving the level's root,
// with the poses' cached matrices, against recomputing each one directly by walking up the tree,
// as a pose without a cache would. Also prints how many matrices the cache recomputed per pass.
#include "app/EngineHost.h"
#include "engine/KeyValueStore.h"
#include "engine/Pose.h"
#include "game_flow/GameTypes.h"
#include "support/LevelBlueprint.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int levelObjects = 300;

struct Level {
    explicit Level(const fs::path& storeFile) : store(storeFile), world(store, nullptr) {
        root = bench_support::LevelBlueprint::generate("Level", levelObjects).construct(world, nullptr);
        collect(root->pose);
    }
    void collect(const engine::Pose& pose) {
        poses.push_back(&pose);
        for (const engine::Pose* child : pose.children())
            collect(*child);
    }
    // Moves the root a little, so that every pass has the whole level to recompute.
    void moveRoot() {
        step = (step + 1) % 64;
        root->pose.setLocalPosition({0.01f * static_cast<float>(step), 0.0f, 0.0f});
    }

    engine::KeyValueStore store;
    app::EngineHost world;
    engine::SceneObject* root = nullptr;
    std::vector<const engine::Pose*> poses;
    int step = 0;
};

Level* level = nullptr;

glm::mat4 walkedMatrix(const engine::Pose& pose) {
    return pose.parent() ? walkedMatrix(*pose.parent()) * pose.localMatrix() : pose.localMatrix();
}

void CachedWorldMatrices(benchmark::State& state) {
    for (auto _ : state) {
        level->moveRoot();
        for (const engine::Pose* pose : level->poses)
            benchmark::DoNotOptimize(pose->worldMatrix());
    }
}
BENCHMARK(CachedWorldMatrices)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);

void DirectRecomputation(benchmark::State& state) {
    for (auto _ : state) {
        level->moveRoot();
        for (const engine::Pose* pose : level->poses)
            benchmark::DoNotOptimize(walkedMatrix(*pose));
    }
}
BENCHMARK(DirectRecomputation)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);

void reportRecomputedMatrices() {
    constexpr int passes = 10;
    std::uint64_t before = engine::Pose::recomputedMatrices();
    for (int pass = 0; pass < passes; ++pass) {
        level->moveRoot();
        for (const engine::Pose* pose : level->poses)
            benchmark::DoNotOptimize(pose->worldMatrix());
        for (const engine::Pose* pose : level->poses)
            benchmark::DoNotOptimize(pose->worldMatrix());
    }
    std::printf("matrices recomputed per pass (root moved, every matrix read twice): %.1f of %zu objects\n",
                static_cast<double>(engine::Pose::recomputedMatrices() - before) / passes,
                level->poses.size());
}

} // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    fs::path directory = fs::temp_directory_path() / ("knockabout-PoseBench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    bool ran = false;
    {
        Level built(directory / "store.json");
        level = &built;
        ran = bench_support::runAndPrintRatio(argc, argv,
                                              {"CachedWorldMatrices", "DirectRecomputation",
                                               "cached / directly recomputed world matrices", "goal < 1"});
        if (ran)
            reportRecomputedMatrices();
    }
    fs::remove_all(directory);
    return ran ? 0 : 1;
}
