// One impulse dent of deformablemesh over meshes of 1,000,000 and 10,000,000 vertices (the second
// well beyond the L3) and over a 2,000-vertex prop, against a pass that only reads the same
// vertices: a dent reads every vertex once and moves the few near the hit, so reading is the bar.
#include "app/EngineHost.h"
#include "app/GameTypes.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "props/deformablemesh.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

// One prop per size, made on first use and kept for the later repetitions.
game::deformablemesh& prop(int vertices) {
    static std::map<int, game::deformablemesh*> made;
    game::deformablemesh*& deformable = made[vertices];
    if (!deformable) {
        engine::SceneObject& object = world->createObject("Prop " + std::to_string(vertices));
        object.addComponent<engine::MeshFilter>()->setSharedMesh(sheet(vertices));
        deformable = object.addComponent<game::deformablemesh>();
        deformable->onFirstFrame();
    }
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

// The baseline: reading the same vertices once, which a dent must do to find the ones it moves, as
// fast as reading goes: the bytes summed as 64-bit words, which vectorises.
void readOnly(benchmark::State& state, int vertices) {
    const std::vector<glm::vec3>& read = prop(vertices)._mesh->vertices;
    const auto* bytes = reinterpret_cast<const unsigned char*>(read.data());
    const size_t words = read.size() * sizeof(glm::vec3) / sizeof(std::uint64_t);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (size_t i = 0; i < words; ++i) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i * sizeof word, sizeof word);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    }
}

constexpr int millionVertices = 1'000'000;
constexpr int tenMillionVertices = 10'000'000;
constexpr int propVertices = 2'000;

void DentMillion(benchmark::State& state) {
    dent(state, millionVertices);
}
void ReadMillion(benchmark::State& state) {
    readOnly(state, millionVertices);
}
void DentTenMillion(benchmark::State& state) {
    dent(state, tenMillionVertices);
}
void ReadTenMillion(benchmark::State& state) {
    readOnly(state, tenMillionVertices);
}
void DentProp(benchmark::State& state) {
    dent(state, propVertices);
}
void ReadProp(benchmark::State& state) {
    readOnly(state, propVertices);
}
BENCHMARK(DentMillion)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(7);
BENCHMARK(ReadMillion)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(7);
BENCHMARK(DentTenMillion)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);
BENCHMARK(ReadTenMillion)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);
BENCHMARK(DentProp)->MinTime(0.2)->Repetitions(7);
BENCHMARK(ReadProp)->MinTime(0.2)->Repetitions(7);

} // namespace

int main(int argc, char** argv) {
    app::registerGameTypes();
    engine::Log::setEnabled(false); // each dent logs its duration
    fs::path directory =
        fs::temp_directory_path() / ("knockabout-MeshDentBench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    bool ran = false;
    {
        engine::KeyValueStore store(directory / "store.json");
        app::EngineHost built(store, nullptr);
        world = &built;
        using bench_support::Goal;
        ran = bench_support::runAndPrintRatios(
            argc, argv,
            {{"DentMillion", "ReadMillion", "impulse dent", "read-only pass", "1,000,000 vertices (12 MB)",
              Goal::atMost(2.0)},
             {"DentTenMillion", "ReadTenMillion", "impulse dent", "read-only pass",
              "10,000,000 vertices (120 MB, beyond the L3)", Goal::atMost(2.0)},
             {"DentProp", "ReadProp", "impulse dent", "read-only pass", "2,000 vertices", {}}});
    }
    fs::remove_all(directory);
    return ran ? 0 : 1;
}
