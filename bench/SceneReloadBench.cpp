// A scene reload from parsed definitions (World::loadSceneNow through DataSceneSource) against
// building the same objects directly in code, in the same world and destroyed the same way: the
// scene holds a camera, a light, a small canvas and a nested 300-object level template.
#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/TemplateLibrary.h"
#include "support/BenchProp.h"
#include "support/SceneBlueprint.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench_support::SceneBlueprint;

constexpr int levelObjects = 300;
constexpr float frameSeconds = 1.0f / 60.0f;

void writeJson(const fs::path& file, const nlohmann::json& document) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << document.dump(2);
}

// The content: a build list, the scene, and the level it nests.
void writeContent(const fs::path& root, const SceneBlueprint& frame, const SceneBlueprint& level) {
    writeJson(root / "build.json", {{"kind", "build"}, {"scenes", {"scenes/bench"}}});
    nlohmann::json sceneObjects = frame.objectNodes();
    sceneObjects.push_back({{"template", "levels/bench"}});
    writeJson(root / "scenes/bench.json", {{"kind", "scene"}, {"objects", sceneObjects}});
    writeJson(root / "levels/bench.json", {{"kind", "template"}, {"objects", level.objectNodes()}});
}

// Builds scene 0 either from the data files or directly in code, so both go through loadSceneNow.
class ReloadSource final : public engine::SceneSource {
public:
    ReloadSource(engine::DataSceneSource& data, const SceneBlueprint& frame, const SceneBlueprint& level)
        : data_(data), frame_(frame), level_(level) {}

    void buildDirectly(bool direct) { direct_ = direct; }

    bool buildScene(engine::World& world, int buildIndex) override {
        if (!direct_)
            return data_.buildScene(world, buildIndex);
        std::vector<engine::SceneObject*> roots;
        roots.reserve(4);
        world.beginConstruction();
        frame_.construct(world, roots);
        level_.construct(world, roots);
        world.endConstruction(roots);
        return true;
    }
    engine::SceneObject* instantiate(engine::World& world, const engine::Template& source,
                                     engine::SceneObject* parent) override {
        return data_.instantiate(world, source, parent);
    }

private:
    engine::DataSceneSource& data_;
    const SceneBlueprint& frame_;
    const SceneBlueprint& level_;
    bool direct_ = false;
};

struct Setup {
    explicit Setup(const fs::path& directory)
        : root(directory), frame(SceneBlueprint::sceneFrame()), level(SceneBlueprint::level(levelObjects)),
          library((writeContent(root, frame, level), root)), data(library), source(data, frame, level),
          store(root / "store.json"), world(store, &source) {}
    ~Setup() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    SceneBlueprint frame;
    SceneBlueprint level;
    engine::TemplateLibrary library;
    engine::DataSceneSource data;
    ReloadSource source;
    engine::KeyValueStore store;
    engine::World world;
};

Setup* setup = nullptr;

// Only the load is timed; the frame after it (first-frame callbacks) runs untimed, as it follows
// every load in play.
void reloadScene(benchmark::State& state, bool direct) {
    setup->source.buildDirectly(direct);
    setup->world.loadSceneNow(0);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        bool loaded = setup->world.loadSceneNow(0);
        Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(loaded);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        setup->world.advanceFrame(frameSeconds);
    }
    state.counters["objects"] = static_cast<double>(setup->world.objectCount());
}

void SceneReload(benchmark::State& state) {
    reloadScene(state, false);
}
BENCHMARK(SceneReload)->UseManualTime()->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

void DirectConstruction(benchmark::State& state) {
    reloadScene(state, true);
}
BENCHMARK(DirectConstruction)->UseManualTime()->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

// Prints the usual table and keeps each benchmark's median time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void printRatio() const {
        auto reload = medians_.find("SceneReload");
        auto direct = medians_.find("DirectConstruction");
        if (reload != medians_.end() && direct != medians_.end())
            std::printf("scene reload / direct construction ratio: %.2f (goal <= 1.5)\n",
                        reload->second / direct->second);
    }

private:
    std::map<std::string, double> medians_;
};

// Both ways must make the same objects, or the ratio compares different work.
bool sameObjectCounts() {
    size_t counts[2];
    for (bool direct : {false, true}) {
        setup->source.buildDirectly(direct);
        if (!setup->world.loadSceneNow(0))
            return false;
        counts[direct] = setup->world.objectCount();
    }
    std::printf("objects per scene: %zu from data, %zu in code\n", counts[0], counts[1]);
    return counts[0] == counts[1];
}

} // namespace

int main(int argc, char** argv) {
    bench_support::BenchProp::registerTypes();
    Setup content(fs::temp_directory_path() / ("knockabout-SceneReloadBench-" + std::to_string(::getpid())));
    setup = &content;

    Clock::time_point parseStart = Clock::now();
    if (!content.library.get("scenes/bench"))
        return 1;
    std::printf("parsing the scene and level once: %.2f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - parseStart).count());
    if (!sameObjectCounts())
        return 1;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
