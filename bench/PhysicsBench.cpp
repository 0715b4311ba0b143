// The engine's physics against raw Bullet doing the same work in the same program: the same
// diorama (10 or 40 fallen ragdoll characters of 11 bodies and 10 joints, every body kept awake,
// 20 bricks, 3 fast balls), the same step and solver settings. Measured: one physics tick of the
// diorama and of its props alone, 1,000 closest-hit ray casts and 100 sphere casts, building the
// diorama up to its first step, and the worst step of 2,000-step runs against their median. Steps
// are timed in the thread's CPU time, so a step that waited for a core on a loaded machine does
// not count the wait.
#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletWorldAccess.h"
#include "support/DioramaWorld.h"
#include "support/PhysicsDiorama.h"
#include "support/RatioReporter.h"
#include "support/RawDiorama.h"
#include "support/ThreadCpuClock.h"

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
using bench_support::ThreadCpuClock;
using testing_support::Diorama;

// A run of the tick figures builds both sides afresh and takes this many steps on each, so both
// measure the same stretch of the fall from the same age.
constexpr int stepsPerRun = 250;
constexpr int tickRuns = 15;
constexpr int rayCount = 1000;
constexpr int sphereCount = 100;

template <class TimePoint> double seconds(TimePoint since) {
    return std::chrono::duration<double>(TimePoint::clock::now() - since).count();
}

// The contact points of every manifold after a step: the same on both sides when both simulate
// the same fall, printed beside each step figure.
int contactPoints(btDiscreteDynamicsWorld& world) {
    btDispatcher& dispatcher = *world.getDispatcher();
    int points = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    return points;
}

// The engine's side: a headless world holding the diorama.
using EngineSide = bench_support::DioramaWorld;

EngineSide* engineSide = nullptr;
fs::path storeFile;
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

btDiscreteDynamicsWorld& bulletOf(EngineSide& side) {
    return engine::internal::BulletWorldAccess::of(side.world.physics());
}

struct RawSide {
    void build(const Diorama& diorama) { raw.build(diorama); }
    void clear() { raw.clear(); }
    void wakeAll() { raw.wakeAll(); }
    void tick() { raw.step(); }
    bench_support::RawDiorama raw;
};

btDiscreteDynamicsWorld& bulletOf(RawSide& side) {
    return side.raw.world();
}

template <class Side> double timedTick(Side& side) {
    side.wakeAll();
    ThreadCpuClock::time_point start = ThreadCpuClock::now();
    side.tick();
    return seconds(start);
}

// One run of the tick figures: both sides from fresh worlds, step by step in turn, so a spell of
// load or a change of clock speed falls on both alike.
struct PairedRun {
    double engineSeconds = 0.0, rawSeconds = 0.0;
    long engineContacts = 0, rawContacts = 0;
};

PairedRun runPaired(const Diorama& diorama) {
    EngineSide engine(storeFile);
    RawSide raw;
    engine.build(diorama);
    raw.build(diorama);
    PairedRun run;
    for (int step = 0; step < stepsPerRun; ++step) {
        // The side that goes first finds the caches the other one left; each goes first as often.
        if (step % 2 == 0) {
            run.engineSeconds += timedTick(engine);
            run.rawSeconds += timedTick(raw);
        } else {
            run.rawSeconds += timedTick(raw);
            run.engineSeconds += timedTick(engine);
        }
        run.engineContacts += contactPoints(bulletOf(engine));
        run.rawContacts += contactPoints(bulletOf(raw));
    }
    engine.clear();
    return run;
}

std::vector<PairedRun> runsPaired(const Diorama& diorama) {
    std::vector<PairedRun> runs;
    for (int i = 0; i < tickRuns; ++i)
        runs.push_back(runPaired(diorama));
    return runs;
}

void printContacts(const std::vector<PairedRun>& runs, const std::string& size) {
    std::vector<double> engine, raw;
    for (const PairedRun& run : runs) {
        engine.push_back(double(run.engineContacts) / stepsPerRun);
        raw.push_back(double(run.rawContacts) / stepsPerRun);
    }
    using bench_support::Spread;
    std::printf("contact points per step, %s: engine %.1f, raw Bullet %.1f (medians of %d runs)\n",
                size.c_str(), Spread::of(engine).median, Spread::of(raw).median, int(runs.size()));
}

void printTickRatio(const Diorama& diorama, const std::string& size) {
    std::vector<PairedRun> runs = runsPaired(diorama);
    std::vector<double> ratios;
    for (const PairedRun& run : runs)
        ratios.push_back(run.engineSeconds / run.rawSeconds);
    bench_support::printRatioLine("physics step", "raw Bullet", size, bench_support::Spread::of(ratios),
                                  bench_support::Goal::atMost(1.05));
    printContacts(runs, size);
}

// Props alone take too little time for a ratio to mean much: the difference per step is shown.
void printPropsDifference() {
    const std::string size = "props only, 0 characters";
    std::vector<PairedRun> runs = runsPaired(propsDiorama());
    std::vector<double> differences;
    for (const PairedRun& run : runs)
        differences.push_back((run.engineSeconds - run.rawSeconds) / stepsPerRun * 1e6);
    bench_support::printDifferenceLine("physics step, engine - raw Bullet", size,
                                       bench_support::Spread::of(differences), 20.0);
    printContacts(runs, size);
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
        ThreadCpuClock::time_point start = ThreadCpuClock::now();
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
    storeFile =
        fs::temp_directory_path() / ("knockabout-PhysicsBench-" + std::to_string(::getpid()) + ".json");
    EngineSide side(storeFile);
    engineSide = &side;
    registerAll();
    bench_support::RatioReporter reporter;
    if (!bench_support::runBenchmarks(argc, argv, reporter))
        return 1;
    using bench_support::Goal;
    const std::string raw = "raw Bullet", awake = " characters, every body awake";
    for (const bench_support::Ratio& ratio :
         std::vector<bench_support::Ratio>{{"EngineRayCasts", "RawRayCasts", "1000 closest-hit ray casts",
                                            raw, "10 characters", Goal::atMost(1.2)},
                                           {"EngineSphereCasts", "RawSphereCasts", "100 sphere casts", raw,
                                            "10 characters", Goal::atMost(1.1)},
                                           {"EngineBuild", "RawBuild", "diorama build to its first step", raw,
                                            "10 characters", Goal::atMost(3.0)}})
        reporter.printRatio(ratio);
    printTickRatio(fullDiorama(), "10" + awake);
    printTickRatio(crowdedDiorama(), "40" + awake);
    printPropsDifference();
    printWorstStep();
    std::error_code ignored;
    fs::remove(storeFile, ignored);
    return 0;
}
