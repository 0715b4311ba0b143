// Reading the world matrix of every object of a 300-object level with the poses' cached matrices,
// against an ordinary top-down pass that computes each object's matrix once from its parent's, as
// an engine without a cache does every frame. Two cases: the level's root moved, so every matrix
// changed, and a few bones here and there moved. Also prints how many matrices the cache
// recomputed per pass.
#include "app/EngineHost.h"
#include "app/GameTypes.h"
#include "engine/KeyValueStore.h"
#include "engine/Pose.h"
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
constexpr int fewBones = 6;

struct Level {
    explicit Level(const fs::path& storeFile) : store(storeFile), world(store, nullptr) {
        root = bench_support::LevelBlueprint::generate("Level", levelObjects).construct(world, nullptr);
        collect(root->pose, -1);
        worlds.resize(poses.size());
    }
    // Parents before their children, as the top-down pass needs them.
    void collect(engine::Pose& pose, int parent) {
        int index = int(poses.size());
        poses.push_back(&pose);
        parents.push_back(parent);
        for (engine::Pose* child : pose.children())
            collect(*child, index);
    }
    // Moves the root a little, so that every matrix changes.
    void moveRoot() {
        step = (step + 1) % 64;
        root->pose.setLocalPosition({0.01f * static_cast<float>(step), 0.0f, 0.0f});
    }
    // Moves a few objects spread over the level, as an animation moving some bones does.
    void moveFew() {
        step = (step + 1) % 64;
        for (int i = 1; i <= fewBones; ++i)
            poses[size_t(i) * poses.size() / (fewBones + 1)]->setLocalPosition(
                {0.0f, 0.001f * static_cast<float>(step), 0.0f});
    }
    void readCached() const {
        for (const engine::Pose* pose : poses)
            benchmark::DoNotOptimize(pose->worldMatrix());
    }
    void passTopDown() {
        for (size_t i = 0; i < poses.size(); ++i) {
            worlds[i] = parents[i] < 0 ? poses[i]->localMatrix()
                                       : worlds[size_t(parents[i])] * poses[i]->localMatrix();
            benchmark::DoNotOptimize(worlds[i]);
        }
    }

    engine::KeyValueStore store;
    app::EngineHost world;
    engine::SceneObject* root = nullptr;
    std::vector<engine::Pose*> poses;
    std::vector<int> parents;
    std::vector<glm::mat4> worlds;
    int step = 0;
};

Level* level = nullptr;

void CachedAllChanged(benchmark::State& state) {
    for (auto _ : state) {
        level->moveRoot();
        level->readCached();
    }
}
void TopDownAllChanged(benchmark::State& state) {
    for (auto _ : state) {
        level->moveRoot();
        level->passTopDown();
    }
}
void CachedFewChanged(benchmark::State& state) {
    for (auto _ : state) {
        level->moveFew();
        level->readCached();
    }
}
void TopDownFewChanged(benchmark::State& state) {
    for (auto _ : state) {
        level->moveFew();
        level->passTopDown();
    }
}
BENCHMARK(CachedAllChanged)->MinTime(0.2)->Repetitions(7);
BENCHMARK(TopDownAllChanged)->MinTime(0.2)->Repetitions(7);
BENCHMARK(CachedFewChanged)->MinTime(0.2)->Repetitions(7);
BENCHMARK(TopDownFewChanged)->MinTime(0.2)->Repetitions(7);

void reportRecomputedMatrices() {
    constexpr int passes = 10;
    std::uint64_t before = engine::Pose::recomputedMatrices();
    for (int pass = 0; pass < passes; ++pass) {
        level->moveRoot();
        level->readCached();
        level->readCached();
    }
    std::printf("matrices recomputed per pass (root moved, every matrix read twice): %.1f of %zu objects\n",
                static_cast<double>(engine::Pose::recomputedMatrices() - before) / passes,
                level->poses.size());
}

} // namespace

int main(int argc, char** argv) {
    app::registerGameTypes();
    fs::path directory = fs::temp_directory_path() / ("knockabout-PoseBench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    bool ran = false;
    {
        Level built(directory / "store.json");
        level = &built;
        const std::string size = std::to_string(built.poses.size()) + " objects";
        ran = bench_support::runAndPrintRatios(
            argc, argv,
            {{"CachedAllChanged", "TopDownAllChanged", "cached world matrices", "top-down pass",
              size + ", all changed", bench_support::Goal::atMost(1.0)},
             {"CachedFewChanged", "TopDownFewChanged", "cached world matrices", "top-down pass",
              size + ", a few bones changed (" + std::to_string(fewBones) + ")",
              bench_support::Goal::atMost(1.0)}});
        if (ran)
            reportRecomputedMatrices();
    }
    fs::remove_all(directory);
    return ran ? 0 : 1;
}
