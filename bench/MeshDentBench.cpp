// One impulse dent of deformablemesh over a 1,000,000-vertex mesh against memcpy over the same
// bytes (a dent reads every vertex once, so memcpy's bandwidth is the bar), and the same dent over
// a 2,000-vertex prop, in nanoseconds per vertex.
#include "app/EngineHost.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game_flow/GameTypes.h"
#include "props/deformablemesh.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int bigMesh = 1'000'000;
constexpr int propMesh = 2'000;

engine::Host* world = nullptr;

// A flat sheet of `count` vertices in rows of 1000 (or fewer), 1 cm apart, in x-y.
std::shared_ptr<engine::Mesh> sheet(int count) {
    auto mesh = std::make_shared<engine::Mesh>();
    int row = std::min(count, 1000);
    for (int v = 0; v < count; ++v)
        mesh->vertices.push_back(
            {0.01f * static_cast<float>(v % row), 0.01f * static_cast<float>(v / row), 0.0f});
    mesh->recalculateBounds();
    return mesh;
}

game::deformablemesh& prop(int vertices) {
    engine::SceneObject& object = world->createObject("Prop " + std::to_string(vertices));
    object.addComponent<engine::MeshFilter>()->setSharedMesh(sheet(vertices));
    auto* deformable = object.addComponent<game::deformablemesh>();
    deformable->onFirstFrame();
    return *deformable;
}

// A small dent at the middle of the sheet, as a bullet's impulse would make.
void dent(benchmark::State& state, int vertices) {
    game::deformablemesh& target = prop(vertices);
    glm::vec3 centre = target._mesh->bounds.center;
    for (auto _ : state)
        target.Deform(centre, {0.0f, 0.0f, 1.0f}, 1e-6f, 0.05f);
    benchmark::DoNotOptimize(target._mesh->vertices.data());
    state.counters["ns_per_vertex"] =
        benchmark::Counter(static_cast<double>(vertices),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void DentMillion(benchmark::State& state) {
    dent(state, bigMesh);
}
BENCHMARK(DentMillion)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The baseline: copying the same vertices once.
void copy(benchmark::State& state, int vertices) {
    std::vector<glm::vec3> from(static_cast<size_t>(vertices), glm::vec3(1.0f)), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(glm::vec3));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(to.data());
}

void MemcpyMillion(benchmark::State& state) {
    copy(state, bigMesh);
}
BENCHMARK(MemcpyMillion)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void DentProp(benchmark::State& state) {
    dent(state, propMesh);
}
BENCHMARK(DentProp)->MinTime(0.2)->Repetitions(7)->ReportAggregatesOnly(true);

void MemcpyProp(benchmark::State& state) {
    copy(state, propMesh);
}
BENCHMARK(MemcpyProp)->MinTime(0.2)->Repetitions(7)->ReportAggregatesOnly(true);

// Also keeps the time of the small prop's dent, in nanoseconds, for its per-vertex figure.
class DentReporter : public bench_support::RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        RatioReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if ((run.run_name.function_name == "DentProp" || run.run_name.function_name == "MemcpyProp") &&
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> nanoseconds;
};

} // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    engine::Log::setEnabled(false); // each dent logs its duration
    fs::path directory =
        fs::temp_directory_path() / ("knockabout-MeshDentBench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    {
        engine::KeyValueStore store(directory / "store.json");
        app::EngineHost built(store, nullptr);
        world = &built;
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        DentReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        reporter.printRatio("MemcpyMillion", "DentMillion",
                            "dent pass over 1,000,000 vertices as a share of memcpy bandwidth",
                            "goal >= 0.50");
        if (reporter.nanoseconds.size() == 2)
            std::printf(
                "dent pass over 2,000 vertices: %.2f ns per vertex; memcpy / dent ratio: %.2f (printed)\n",
                reporter.nanoseconds["DentProp"] / propMesh,
                reporter.nanoseconds["MemcpyProp"] / reporter.nanoseconds["DentProp"]);
    }
    fs::remove_all(directory);
    return 0;
}
