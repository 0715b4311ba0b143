// The engine's physics against raw Bullet doing the same work in the same program: the same
// diorama (10 fallen ragdoll characters of 11 bodies and 10 joints, 20 bricks, 3 fast balls), the
// same step and solver settings. Measured: one physics tick of the diorama and of its props alone,
// 1,000 closest-hit ray casts and 100 sphere casts, building the diorama up to its first step,
// and the worst step of a 2,000-step run against its median.
#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/DioramaWorld.h"
#include "support/PhysicsDiorama.h"
#include "support/RatioReporter.h"
#include "support/RawDiorama.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::Diorama;

// Each side restarts its diorama this often, so both measure the same stretch of the fall.
constexpr int stepsPerRun = 250;
constexpr int rayCount = 1000;
constexpr int sphereCount = 100;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The engine's side: a headless world holding the diorama.
using EngineSide = bench_support::DioramaWorld;

EngineSide* engineSide = nullptr;
const Diorama& fullDiorama() {
    static const Diorama diorama = testing_support::makeDiorama();
    return diorama;
}
const Diorama& propsDiorama() {
    static const Diorama diorama = testing_support::makeDiorama(0);
    return diorama;
}

template <class Side> void timeTicks(benchmark::State& state, Side& side, const Diorama& diorama) {
    int steps = 0;
    side.build(diorama);
    for (auto _ : state) {
        if (steps++ == stepsPerRun) {
            side.clear();
            side.build(diorama);
            steps = 1;
        }
        side.wakeAll();
        Clock::time_point start = Clock::now();
        side.tick();
        state.SetIterationTime(seconds(start));
    }
    side.clear();
}

struct RawSide {
    void build(const Diorama& diorama) { raw.build(diorama); }
    void clear() { raw.clear(); }
    void wakeAll() { raw.wakeAll(); }
    void tick() { raw.step(); }
    bench_support::RawDiorama raw;
};

void EngineDioramaTick(benchmark::State& state) {
    timeTicks(state, *engineSide, fullDiorama());
}
void RawDioramaTick(benchmark::State& state) {
    RawSide raw;
    timeTicks(state, raw, fullDiorama());
}
void EnginePropsTick(benchmark::State& state) {
    timeTicks(state, *engineSide, propsDiorama());
}
void RawPropsTick(benchmark::State& state) {
    RawSide raw;
    timeTicks(state, raw, propsDiorama());
}

// Rays from above and in front of the diorama toward points on and around it.
struct Cast {
    glm::vec3 origin, direction;
};
const std::vector<Cast>& casts() {
    static const std::vector<Cast> list = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-5.0f, 5.0f), deep(-7.0f, 3.0f), high(0.0f, 1.5f);
        std::vector<Cast> made;
        for (int i = 0; i < rayCount; ++i) {
            glm::vec3 origin(across(random), 4.0f, 9.0f);
            glm::vec3 target(across(random), high(random), deep(random));
            made.push_back({origin, glm::normalize(target - origin)});
        }
        return made;
    }();
    return list;
}

// Casts go over the diorama after its first steps, the same ones on both sides.
constexpr int settleSteps = 25;

template <class Side> void buildSettled(Side& side) {
    side.build(fullDiorama());
    for (int i = 0; i < settleSteps; ++i)
        side.tick();
}

void EngineRayCasts(benchmark::State& state) {
    buildSettled(*engineSide);
    engine::PhysicsWorld& physics = engineSide->world.physics();
    int hits = 0;
    for (auto _ : state)
        for (const Cast& cast : casts())
            hits += physics.rayCast(cast.origin, cast.direction, 100.0f).has_value();
    state.counters["hits"] = double(hits) / double(state.iterations());
    engineSide->clear();
}

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

void RawRayCasts(benchmark::State& state) {
    RawSide side;
    buildSettled(side);
    bench_support::RawDiorama& raw = side.raw;
    int hits = 0;
    for (auto _ : state)
        for (const Cast& cast : casts()) {
            btVector3 from = bt(cast.origin), to = bt(cast.origin + cast.direction * 100.0f);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            raw.world().rayTest(from, to, result);
            hits += result.hasHit();
        }
    state.counters["hits"] = double(hits) / double(state.iterations());
}

constexpr float sphereRadius = 0.2f;

void EngineSphereCasts(benchmark::State& state) {
    buildSettled(*engineSide);
    engine::PhysicsWorld& physics = engineSide->world.physics();
    int hits = 0;
    for (auto _ : state)
        for (int i = 0; i < sphereCount; ++i)
            hits +=
                physics
                    .sphereCast(casts()[size_t(i)].origin, sphereRadius, casts()[size_t(i)].direction, 100.0f)
                    .has_value();
    state.counters["hits"] = double(hits) / double(state.iterations());
    engineSide->clear();
}

void RawSphereCasts(benchmark::State& state) {
    RawSide side;
    buildSettled(side);
    bench_support::RawDiorama& raw = side.raw;
    btSphereShape sphere(sphereRadius);
    int hits = 0;
    for (auto _ : state)
        for (int i = 0; i < sphereCount; ++i) {
            const Cast& cast = casts()[size_t(i)];
            btVector3 from = bt(cast.origin), to = bt(cast.origin + cast.direction * 100.0f);
            btCollisionWorld::ClosestConvexResultCallback result(from, to);
            raw.world().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), result);
            hits += result.hasHit();
        }
    state.counters["hits"] = double(hits) / double(state.iterations());
}

// From the diorama's description to the end of its first step.
template <class Side> void timeBuilds(benchmark::State& state, Side& side) {
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        side.build(fullDiorama());
        side.tick();
        state.SetIterationTime(seconds(start));
        side.clear();
    }
}
void EngineBuild(benchmark::State& state) {
    timeBuilds(state, *engineSide);
}
void RawBuild(benchmark::State& state) {
    RawSide raw;
    timeBuilds(state, raw);
}

void registerAll() {
    auto repeat = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->UseManualTime()->MinTime(0.2)->Repetitions(7)->ReportAggregatesOnly(true);
    };
    repeat(
        benchmark::RegisterBenchmark("EngineDioramaTick", EngineDioramaTick)->Unit(benchmark::kMicrosecond));
    repeat(benchmark::RegisterBenchmark("RawDioramaTick", RawDioramaTick)->Unit(benchmark::kMicrosecond));
    repeat(benchmark::RegisterBenchmark("EnginePropsTick", EnginePropsTick)->Unit(benchmark::kMicrosecond));
    repeat(benchmark::RegisterBenchmark("RawPropsTick", RawPropsTick)->Unit(benchmark::kMicrosecond));
    auto casting = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->MinTime(0.2)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
    };
    casting(benchmark::RegisterBenchmark("EngineRayCasts", EngineRayCasts));
    casting(benchmark::RegisterBenchmark("RawRayCasts", RawRayCasts));
    casting(benchmark::RegisterBenchmark("EngineSphereCasts", EngineSphereCasts));
    casting(benchmark::RegisterBenchmark("RawSphereCasts", RawSphereCasts));
    repeat(benchmark::RegisterBenchmark("EngineBuild", EngineBuild)->Unit(benchmark::kMicrosecond));
    repeat(benchmark::RegisterBenchmark("RawBuild", RawBuild)->Unit(benchmark::kMicrosecond));
}

// The 2,000 steps of one run of the diorama, each timed on its own.
template <class Side> std::vector<double> stepTimes(Side& side) {
    std::vector<double> times;
    side.build(fullDiorama());
    for (int i = 0; i < 2000; ++i) {
        side.wakeAll();
        Clock::time_point start = Clock::now();
        side.tick();
        times.push_back(seconds(start));
    }
    side.clear();
    return times;
}

void printWorstStep() {
    std::vector<double> times = stepTimes(*engineSide);
    RawSide raw;
    std::vector<double> rawTimes = stepTimes(raw);
    auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    double worst = *std::max_element(times.begin(), times.end());
    double rawWorst = *std::max_element(rawTimes.begin(), rawTimes.end());
    std::printf(
        "worst physics step / median step of a 2000-step diorama run ratio: %.2f (printed; %.0f of %.0f "
        "microseconds; raw Bullet %.2f)\n",
        worst / median(times), worst * 1e6, median(times) * 1e6, rawWorst / median(rawTimes));
}

} // namespace

int main(int argc, char** argv) {
    fs::path storeFile =
        fs::temp_directory_path() / ("knockabout-PhysicsBench-" + std::to_string(::getpid()) + ".json");
    EngineSide side(storeFile);
    engineSide = &side;
    registerAll();
    // The repetitions of the two sides interleave, so that a change in the machine's load hits both.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleave.data());
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments.data()))
        return 1;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("EngineDioramaTick", "RawDioramaTick", "diorama physics tick / raw Bullet",
                        "goal <= 1.15");
    reporter.printDifference("EnginePropsTick", "RawPropsTick",
                             "props-only physics tick, engine - raw Bullet", "goal <= 20");
    reporter.printRatio("EngineRayCasts", "RawRayCasts", "1000 closest-hit ray casts / raw Bullet",
                        "goal <= 1.2");
    reporter.printRatio("EngineSphereCasts", "RawSphereCasts", "100 sphere casts / raw Bullet",
                        "goal <= 1.1");
    reporter.printRatio("EngineBuild", "RawBuild", "diorama build to first step / raw Bullet", "goal <= 3.0");
    printWorstStep();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove(storeFile, ignored);
    return 0;
}
