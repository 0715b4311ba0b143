// A full headless frame of a level in play against raw Bullet stepping a copy of the same bodies:
// the game scene with level 3 and more characters (10 or 40 in all, each standing with its look-at
// on) and 30 pistol bullets drifting above them, a fresh volley of 30 replacing them every 60
// frames. Each frame lasts one 0.02 s physics step, so it holds frame ticks, timed calls,
// animation, the look-at pass, the pose sync of the bodies and one Bullet step; a volley frame
// also destroys the old bullets and makes the new ones. The baseline is a Bullet world of its own
// holding a copy of the level's bodies and joints taken at the start of each run, stepped as many
// times with the same changes: the kinematic bodies moved where the engine moved them and the
// same bullets removed and added in the same steps. The two sides alternate frame by frame, both
// timed by the same clock around each frame or step (the thread's CPU time, so that the waits for a
// core on a loaded machine count on neither side), and each run of 240 frames starts from a fresh
// copy whose first step neither side counts, so both are always the same age.
#include "app/EngineHost.h"
#include "app/GameTypes.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletWorldAccess.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/LocalServices.h"
#include "game_core/BuildIndex.h"
#include "game_core/StoredKeys.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"
#include "player/Bullet.h"
#include "ragdoll/animatorIl.h"
#include "ragdoll/characterscript.h"
#include "support/AllocationCounter.h"
#include "support/BulletCopy.h"
#include "support/RatioReporter.h"
#include "support/ThreadCpuClock.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = bench_support::ThreadCpuClock;

constexpr float frameSeconds = 0.02f; // one physics step per frame
constexpr int projectileCount = 30;
// Strikers remove themselves 1.5 s after launch, so a fresh volley replaces the bullets this often.
constexpr int framesPerVolley = 60;
constexpr int framesPerRun = 4 * framesPerVolley;
constexpr int runs = 7;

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

    void build(int characters) {
        store.write(game::keys::LevelIndex.name, 2);
        world.loadSceneNow(game::buildIndex::GameScene);
        for (int frame = 0; frame < 60; ++frame)
            world.advanceFrame(frameSeconds);
        game::GamePlayManager& manager = *game::GamePlayManager::Instance;
        engine::SceneObject* levelRoot = &manager._uiManager->_leveldata->object();
        // Rows of seven a metre apart behind the level's own characters.
        for (int i = 0, extra = characters - int(allCharacters().size()); i < extra; ++i) {
            engine::SceneObject* character =
                world.instantiate(*library.get("characters/humanoid"), levelRoot);
            character->pose.setPosition({-3.0f + float(i % 7), -0.9f, 2.5f + float(i / 7)});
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

// What one engine frame changed that the copy must follow: the bullets gone and made, and the
// objects that do not move on their own moved to their new places.
struct FrameChanges {
    std::vector<int> removed;
    std::vector<std::pair<int, bench_support::ObjectRecipe>> added;
    std::vector<std::pair<int, btTransform>> moved;
};

// Notes the engine's Bullet objects after each frame, untimed, so the copy can be given the same
// changes.
class ChangeRecorder {
public:
    explicit ChangeRecorder(btDiscreteDynamicsWorld& source) : source_(source) {
        btCollisionObjectArray& objects = source_.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            places_[objects[i]->getBroadphaseHandle()->m_uniqueId] = objects[i]->getWorldTransform();
    }

    FrameChanges afterFrame() {
        FrameChanges changes;
        std::unordered_set<int> present;
        btCollisionObjectArray& objects = source_.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject& object = *objects[i];
            int id = object.getBroadphaseHandle()->m_uniqueId;
            present.insert(id);
            auto known = places_.find(id);
            if (known == places_.end()) {
                changes.added.emplace_back(id, bench_support::ObjectRecipe::of(object));
                places_[id] = object.getWorldTransform();
            } else if (object.isStaticOrKinematicObject() && !(known->second == object.getWorldTransform())) {
                known->second = object.getWorldTransform();
                changes.moved.emplace_back(id, known->second);
            }
        }
        for (auto known = places_.begin(); known != places_.end();)
            if (present.count(known->first)) {
                ++known;
            } else {
                changes.removed.push_back(known->first);
                known = places_.erase(known);
            }
        return changes;
    }

private:
    btDiscreteDynamicsWorld& source_;
    std::unordered_map<int, btTransform> places_;
};

template <class Duration> double seconds(Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The figures of one run of frames on both sides. The engine keeps the time of its Bullet step in
// wall time, so the copy's step is timed in wall time as well for the figure set against it.
struct Run {
    double engineSeconds = 0.0, rawSeconds = 0.0, engineBulletSeconds = 0.0, rawWallSeconds = 0.0;
    std::vector<double> normalFrames, volleyFrames;
    long volleyAllocations = 0;
};

// The copy shares the engine's shapes, and a bullet's shape goes with the bullet, so the two sides
// alternate frame by frame: the copy takes each frame's changes before the engine makes the next.
Run runOnce(Level& level, bench_support::BulletCopy& copy, int& frame) {
    btDiscreteDynamicsWorld& source = engine::internal::BulletWorldAccess::of(level.world.physics());
    copy.copy(source);
    ChangeRecorder recorder(source);
    std::vector<std::pair<btCollisionObject*, btTransform>> moves;
    Run run;
    double bulletBefore = level.world.physics().bulletStepSeconds();
    for (int i = 0; i < framesPerRun; ++i) {
        bool volley = ++frame % framesPerVolley == 0;
        if (volley)
            testing_support::AllocationCounter::start();
        Clock::time_point start = Clock::now();
        if (volley)
            level.launchVolley();
        level.world.advanceFrame(frameSeconds);
        double took = seconds(Clock::now() - start);
        if (volley)
            run.volleyAllocations =
                std::max(run.volleyAllocations, testing_support::AllocationCounter::stop());
        // A fresh copy's first step finds every pair and manifold anew, which the engine's world
        // did long ago: neither side counts that frame, so both are timed at the same age.
        const bool counted = i > 0;
        if (counted) {
            (volley ? run.volleyFrames : run.normalFrames).push_back(took);
            run.engineSeconds += took;
        }

        // What the copy's step moves is found before timing it, as the engine finds its objects.
        FrameChanges changes = recorder.afterFrame();
        moves.clear();
        for (const auto& [id, place] : changes.moved)
            if (btCollisionObject* object = copy.copyOf(id))
                moves.emplace_back(object, place);
        start = Clock::now();
        auto wallStart = std::chrono::steady_clock::now();
        for (int id : changes.removed)
            copy.remove(id);
        for (const auto& [id, recipe] : changes.added)
            copy.add(id, recipe);
        for (const auto& [object, place] : moves)
            object->setWorldTransform(place);
        copy.step(frameSeconds);
        if (counted) {
            run.rawSeconds += seconds(Clock::now() - start);
            run.rawWallSeconds += seconds(std::chrono::steady_clock::now() - wallStart);
        } else {
            bulletBefore = level.world.physics().bulletStepSeconds();
        }
    }
    run.engineBulletSeconds = level.world.physics().bulletStepSeconds() - bulletBefore;
    copy.clear();
    return run;
}

void measure(const fs::path& directory, int characters) {
    Level level(directory);
    level.build(characters);
    const int live = int(level.allCharacters().size());
    bench_support::BulletCopy copy;
    int frame = 0;
    runOnce(level, copy, frame); // to warm up
    std::vector<double> frameRatios, bulletRatios, volleyRatios;
    long allocations = 0;
    std::vector<double> normal;
    for (int i = 0; i < runs; ++i) {
        Run run = runOnce(level, copy, frame);
        frameRatios.push_back(run.engineSeconds / run.rawSeconds);
        bulletRatios.push_back(run.engineBulletSeconds / run.rawWallSeconds);
        double normalMedian = bench_support::Spread::of(run.normalFrames).median;
        for (double volley : run.volleyFrames)
            volleyRatios.push_back(volley / normalMedian);
        normal.push_back(normalMedian);
        allocations = std::max(allocations, run.volleyAllocations);
    }
    using bench_support::Goal;
    using bench_support::printRatioLine;
    using bench_support::Spread;
    const std::string size =
        std::to_string(live) + " characters, " + std::to_string(projectileCount) + " projectiles";
    printRatioLine("level frame, volley frames included", "raw Bullet copy", size, Spread::of(frameRatios),
                   Goal::atMost(live <= 10 ? 1.15 : 1.2));
    printRatioLine("the engine's Bullet step inside the frame", "raw Bullet copy, both in wall time", size,
                   Spread::of(bulletRatios), {});
    printRatioLine("volley frame (30 bullets destroyed, 30 made)", "normal frame of its run", size,
                   Spread::of(volleyRatios), Goal::atMost(2.0));
    std::printf(
        "normal level frame, %s: median %.1f microseconds; allocations in a volley frame: %ld (goal 0)\n",
        size.c_str(), Spread::of(normal).median * 1e6, allocations);
}

} // namespace

int main() {
    fs::path directory = fs::temp_directory_path() / ("knockabout-FrameBench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    app::registerGameTypes();
    engine::Log::setEnabled(false);
    measure(directory, 10);
    measure(directory, 40);
    std::error_code ignored;
    fs::remove_all(directory, ignored);
    return 0;
}
