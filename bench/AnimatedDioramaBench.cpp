// Standing characters: the physics diorama with its 10 characters kinematic and driven by an
// animation clip that sways every bone, against raw Bullet moving the same kinematic bodies along
// the same keyframes, in the same program with the same step and solver settings. The engine's
// side includes the animation: one frame samples the clip, writes the bones' poses, and the
// physics step moves the kinematic bodies to them. Both sides build the diorama afresh every 250
// steps, so both measure the same stretch of the clip and of the bricks' fall.
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/physics/RigidBody.h"
#include "support/DioramaWorld.h"
#include "support/PhysicsDiorama.h"
#include "support/RatioReporter.h"
#include "support/RawDiorama.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::Diorama;

constexpr char controllerName[] = "bench/standing-sway";

const Diorama& standingDiorama() {
    static const Diorama diorama = testing_support::makeDiorama(10, 20, 3, true);
    return diorama;
}

// The bones of character 0 as they stand, by name, relative to the character.
struct RestBone {
    std::string name;
    glm::vec3 offset;
};
std::vector<RestBone> restBones() {
    std::vector<RestBone> bones;
    const Diorama& diorama = standingDiorama();
    for (const auto& body : diorama.bodies)
        if (body.character == 0)
            bones.push_back({body.name, body.position - diorama.characters[0]});
    return bones;
}

// Every bone breathes up and down a centimetre and sways 6 degrees about y over a second.
std::shared_ptr<const engine::AnimationClip> swayClip() {
    static const auto clip = [] {
        auto made = std::make_shared<engine::AnimationClip>();
        made->length = 1.0f;
        for (const RestBone& bone : restBones()) {
            glm::quat left = glm::angleAxis(glm::radians(-6.0f), glm::vec3(0, 1, 0));
            glm::quat right = glm::angleAxis(glm::radians(6.0f), glm::vec3(0, 1, 0));
            made->curves.push_back(
                {bone.name,
                 {{0.0f, bone.offset}, {0.5f, bone.offset + glm::vec3(0, 0.01f, 0)}, {1.0f, bone.offset}},
                 {{0.0f, left}, {0.5f, right}, {1.0f, left}}});
        }
        return made;
    }();
    return clip;
}

void addController(engine::AnimationLibrary& library) {
    auto asset = std::make_shared<engine::ControllerAsset>();
    asset->name = controllerName;
    asset->states.push_back({"Sway", swayClip(), -1, {}, 1.0f});
    asset->collectBonePaths();
    library.add(controllerName, std::shared_ptr<const engine::ControllerAsset>(asset));
}

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

constexpr int stepsPerRun = 250;

// The engine's side: the diorama in a headless world, each character with a controller.
struct EngineSide {
    void build() {
        world.build(standingDiorama());
        for (engine::SceneObject* character : world.scene.characters)
            character->addComponent<engine::AnimationController>()->controller = controllerName;
    }
    void clear() { world.clear(); }
    void wakeAll() { world.wakeAll(); }
    void tick() { world.tick(); }
    bench_support::DioramaWorld& world;
};

// The raw side: the same bodies on Bullet alone, moved to the clip's sample every step.
struct RawSide {
    RawSide() {
        for (const auto& body : standingDiorama().bodies)
            if (body.kinematic)
                owners.push_back(standingDiorama().characters[size_t(body.character)]);
    }
    void build() {
        raw.build(standingDiorama());
        btCollisionObjectArray& objects = raw.world().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (auto* body = btRigidBody::upcast(objects[i]); body && body->isKinematicObject())
                kinematic.push_back(body);
        time = 0.0f;
    }
    void clear() {
        raw.clear();
        kinematic.clear();
    }
    void wakeAll() { raw.wakeAll(); }
    void tick() {
        time += bench_support::DioramaWorld::step;
        float at = std::fmod(time, swayClip()->length);
        const auto& curves = swayClip()->curves;
        for (size_t i = 0; i < kinematic.size(); ++i) {
            const engine::BoneCurve& curve = curves[i % curves.size()];
            glm::vec3 position = owners[i] + engine::AnimationClip::sample(curve.positions, at);
            glm::quat rotation = engine::AnimationClip::sample(curve.rotations, at);
            btTransform transform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                                  btVector3(position.x, position.y, position.z));
            kinematic[i]->setWorldTransform(transform);
            if (btMotionState* motion = kinematic[i]->getMotionState())
                motion->setWorldTransform(transform);
        }
        raw.step();
    }

    bench_support::RawDiorama raw;
    std::vector<btRigidBody*> kinematic;
    std::vector<glm::vec3> owners;
    float time = 0.0f;
};

bench_support::DioramaWorld* engineWorld = nullptr;

template <class Side> void timeTicks(benchmark::State& state, Side& side) {
    int steps = 0;
    side.build();
    for (auto _ : state) {
        if (steps++ == stepsPerRun) {
            side.clear();
            side.build();
            steps = 1;
        }
        side.wakeAll();
        Clock::time_point start = Clock::now();
        side.tick();
        state.SetIterationTime(seconds(start));
    }
    side.clear();
}

void EngineStandingTick(benchmark::State& state) {
    EngineSide side{*engineWorld};
    timeTicks(state, side);
}
void RawStandingTick(benchmark::State& state) {
    RawSide raw;
    raw.build();
    if (raw.kinematic.size() != raw.owners.size())
        state.SkipWithError("the raw diorama's kinematic bodies do not match the diorama's");
    raw.clear();
    timeTicks(state, raw);
}
BENCHMARK(EngineStandingTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(7);
BENCHMARK(RawStandingTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(7);

} // namespace

int main(int argc, char** argv) {
    fs::path directory =
        fs::temp_directory_path() / ("knockabout-AnimatedDioramaBench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    bool ran = false;
    {
        bench_support::DioramaWorld world(directory / "store.json");
        addController(world.world.animations());
        engineWorld = &world;
        ran = bench_support::runAndPrintRatios(
            argc, argv,
            {{"EngineStandingTick", "RawStandingTick", "standing animated characters' frame",
              "raw Bullet moving the same kinematic bodies", "10 characters, both sides the same age",
              bench_support::Goal::atMost(2.0)}});
    }
    fs::remove_all(directory);
    return ran ? 0 : 1;
}
