// The engine's physics against raw Bullet doing the same work in the same program: the same
// diorama (10 or 40 fallen ragdoll characters of 11 bodies and 10 joints, every body kept awake,
// 20 bricks, 3 fast balls), the same step and solver settings. Measured: one physics tick of the
// diorama and of its props alone, 1,000 closest-hit ray casts and 100 sphere casts, building the
// diorama up to its first step, and the worst step of 2,000-step runs against their median.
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
const Diorama& crowdedDiorama() {
    static const Diorama diorama = testing_support::makeDiorama(40);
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
void EngineCrowdedTick(benchmark::State& state) {
    timeTicks(state, *engineSide, crowdedDiorama());
}
void RawCrowdedTick(benchmark::State& state) {
    RawSide raw;
    timeTicks(state, raw, crowdedDiorama());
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
        benchmark->UseManualTime()->MinTime(0.2)->Repetitions(7);
    };
    repeat(
        benchmark::RegisterBenchmark("EngineDioramaTick", EngineDioramaTick)->Unit(benchmark::kMicrosecond));
    repeat(benchmark::RegisterBenchmark("RawDioramaTick", RawDioramaTick)->Unit(benchmark::kMicrosecond));
    repeat(
        benchmark::RegisterBenchmark("EngineCrowdedTick", EngineCrowdedTick)->Unit(benchmark::kMicrosecond));
    repeat(benchmark::RegisterBenchmark("RawCrowdedTick", RawCrowdedTick)->Unit(benchmark::kMicrosecond));
    repeat(benchmark::RegisterBenchmark("EnginePropsTick", EnginePropsTick)->Unit(benchmark::kMicrosecond));
    repeat(benchmark::RegisterBenchmark("RawPropsTick", RawPropsTick)->Unit(benchmark::kMicrosecond));
    auto casting = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->MinTime(0.2)->Repetitions(7)->Unit(benchmark::kMicrosecond);
    };
    casting(benchmark::RegisterBenchmark("EngineRayCasts", EngineRayCasts));
    casting(benchmark::RegisterBenchmark("RawRayCasts", RawRayCasts));
    casting(benchmark::RegisterBenchmark("EngineSphereCasts", EngineSphereCasts));
    casting(benchmark::RegisterBenchmark("RawSphereCasts", RawSphereCasts));
    repeat(benchmark::RegisterBenchmark("EngineBuild", EngineBuild)->Unit(benchmark::kMicrosecond));
    repeat(benchmark::RegisterBenchmark("RawBuild", RawBuild)->Unit(benchmark::kMicrosecond));
}

// The worst of the 2,000 steps of one run of the diorama, each timed on its own, over their median.
template <class Side> double worstOverMedianStep(Side& side) {
    std::vector<double> times;
    side.build(fullDiorama());
    for (int i = 0; i < 2000; ++i) {
        side.wakeAll();
        Clock::time_point start = Clock::now();
        side.tick();
        times.push_back(seconds(start));
    }
    side.clear();
    return *std::max_element(times.begin(), times.end()) / bench_support::Spread::of(times).median;
}

// Runs of the two sides alternate, so that both see the same spells of load.
void printWorstStep() {
    constexpr int runs = 7;
    std::vector<double> engineRatios, rawRatios;
    for (int run = 0; run < runs; ++run) {
        engineRatios.push_back(worstOverMedianStep(*engineSide));
        RawSide raw;
        rawRatios.push_back(worstOverMedianStep(raw));
    }
    using bench_support::Spread;
    bench_support::printRatioLine("worst physics step", "median step of its 2000-step run",
                                  "10 characters, engine", Spread::of(engineRatios), {});
    bench_support::printRatioLine("worst physics step", "median step of its 2000-step run",
                                  "10 characters, raw Bullet", Spread::of(rawRatios), {});
}

} // namespace

int main(int argc, char** argv) {
    fs::path storeFile =
        fs::temp_directory_path() / ("knockabout-PhysicsBench-" + std::to_string(::getpid()) + ".json");
    EngineSide side(storeFile);
    engineSide = &side;
    registerAll();
    bench_support::RatioReporter reporter;
    if (!bench_support::runBenchmarks(argc, argv, reporter))
        return 1;
    using bench_support::Goal;
    const std::string raw = "raw Bullet", awake = " characters, every body awake";
    for (const bench_support::Ratio& ratio : std::vector<bench_support::Ratio>{
             {"EngineDioramaTick", "RawDioramaTick", "physics step", raw, "10" + awake, Goal::atMost(1.05)},
             {"EngineCrowdedTick", "RawCrowdedTick", "physics step", raw, "40" + awake, Goal::atMost(1.05)},
             {"EngineRayCasts", "RawRayCasts", "1000 closest-hit ray casts", raw, "10 characters",
              Goal::atMost(1.2)},
             {"EngineSphereCasts", "RawSphereCasts", "100 sphere casts", raw, "10 characters",
              Goal::atMost(1.1)},
             {"EngineBuild", "RawBuild", "diorama build to its first step", raw, "10 characters",
              Goal::atMost(3.0)}})
        reporter.printRatio(ratio);
    reporter.printDifference("EnginePropsTick", "RawPropsTick", "physics step, engine - raw Bullet",
                             "props only, 0 characters", 20.0);
    printWorstStep();
    std::error_code ignored;
    fs::remove(storeFile, ignored);
    return 0;
}
