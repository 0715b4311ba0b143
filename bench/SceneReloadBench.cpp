// A game-scene reload with a 300-object level template against building the same level directly
// in code, in the same world. Each side is World::loadSceneNow(game scene), which destroys the
// previous scene the same way, followed by the scene's first frame, in which the UIManager builds
// the level the stored index names. The scene's own objects are made from its loaded definitions on
// both sides; the level, which is nearly all of the objects, comes from its template on one side
// and from hand-written construction on the other. The content is the repository's data/ with
// levels/level1 replaced by a generated level; it is parsed once, before timing.
#include "app/EngineHost.h"
#include "app/GameTypes.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/LocalServices.h"
#include "game_core/BuildIndex.h"
#include "game_flow/LevelData.h"
#include "game_flow/UIManager.h"
#include "support/LevelBlueprint.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench_support::LevelBlueprint;

constexpr int levelObjects = 300;
constexpr const char* levelName = "levels/level1"; // the level of the stored index 0
constexpr const char* gameSceneName = "scenes/game";
constexpr float frameSeconds = 1.0f / 60.0f;

// A copy of the game's content whose first level is `level`; removed again with the object.
class TemporaryContent {
public:
    TemporaryContent(fs::path directory, const LevelBlueprint& level) : root_(std::move(directory)) {
        fs::create_directories(root_);
        fs::copy(KNOCKABOUT_CONTENT_DIR, content(), fs::copy_options::recursive);
        std::ofstream(content() / (std::string(levelName) + ".json")) << level.templateDocument().dump(2);
    }
    ~TemporaryContent() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TemporaryContent(const TemporaryContent&) = delete;
    TemporaryContent& operator=(const TemporaryContent&) = delete;

    fs::path root() const { return root_; }
    fs::path content() const { return root_ / "data"; }
    fs::path store() const { return root_ / "store.json"; }

private:
    fs::path root_;
};

// Builds the game scene from the parsed data through the build list, or directly: then the scene's
// loaded definitions are instantiated as they are, and the UIManager, which lists the parsed level
// templates, asks the world for an instance of level 1 at the same point as in play; this source
// answers that request with the hand-written level instead of the template's definitions. So both
// sides make the same objects through the same callbacks, and only the way the level is made differs.
class ReloadSource final : public engine::SceneSource {
public:
    ReloadSource(engine::DataSceneSource& data, const engine::Template* gameScene,
                 const LevelBlueprint& level, const engine::Template* levelTemplate)
        : data_(data), gameScene_(gameScene), level_(level), levelTemplate_(levelTemplate) {}

    void buildDirectly(bool direct) { direct_ = direct; }

    bool buildScene(engine::Host& world, int buildIndex) override {
        if (!direct_)
            return data_.buildScene(world, buildIndex);
        if (buildIndex != game::buildIndex::GameScene || !gameScene_)
            return false;
        data_.instantiate(world, *gameScene_, nullptr);
        return true;
    }
    engine::SceneObject* instantiate(engine::Host& world, const engine::Template& source,
                                     engine::SceneObject* parent) override {
        if (!direct_)
            return data_.instantiate(world, source, parent);
        return &source == levelTemplate_ ? level_.construct(world, parent) : nullptr;
    }

private:
    engine::DataSceneSource& data_;
    const engine::Template* gameScene_;
    const LevelBlueprint& level_;
    const engine::Template* levelTemplate_;
    bool direct_ = false;
};

struct Setup {
    explicit Setup(const fs::path& directory)
        : level(LevelBlueprint::generate("Level 1", levelObjects)), content(directory, level),
          library(content.content()), data(library),
          source(data, library.get(gameSceneName), level, library.get(levelName)), store(content.store()),
          world(store, &source),
          services(
              settings, content.root(), [this] { return world.publishedTime(); }, world.mainThread()) {
        world.setServices(&services);
    }

    LevelBlueprint level;
    TemporaryContent content;
    engine::TemplateLibrary library;
    engine::DataSceneSource data;
    ReloadSource source;
    engine::KeyValueStore store;
    app::EngineHost world;
    engine::services::DeploymentSettings settings;
    engine::services::LocalServices services;
};

Setup* setup = nullptr;

void reloadGameScene() {
    setup->world.loadSceneNow(game::buildIndex::GameScene);
    setup->world.advanceFrame(frameSeconds);
}

void timeReloads(benchmark::State& state, bool direct) {
    setup->source.buildDirectly(direct);
    reloadGameScene();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        reloadGameScene();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["objects"] = static_cast<double>(setup->world.objectCount());
}

void GameSceneReload(benchmark::State& state) {
    timeReloads(state, false);
}
BENCHMARK(GameSceneReload)->UseManualTime()->MinTime(0.1)->Repetitions(9);

void DirectConstruction(benchmark::State& state) {
    timeReloads(state, true);
}
BENCHMARK(DirectConstruction)->UseManualTime()->MinTime(0.1)->Repetitions(9);

// One line per object, depth first from the roots: its place, name, tag, active flag and
// components with their enabled flags.
void describe(const engine::SceneObject& object, const std::string& path, std::vector<std::string>& lines,
              size_t& components) {
    std::string line = path + " [" + object.tag + (object.activeSelf() ? "]" : ", inactive]");
    for (const auto& component : object.components())
        line += " " + component->type()->name() + (component->enabled() ? "" : " (off)");
    lines.push_back(line);
    components += object.components().size();
    for (size_t index = 0; index < object.childCount(); ++index)
        describe(*object.child(index), path + "/" + object.child(index)->name, lines, components);
}

// What a reload leaves after its first frame, down to the characters the level hands over.
std::vector<std::string> census(bool direct) {
    setup->source.buildDirectly(direct);
    reloadGameScene();
    std::vector<std::string> lines;
    size_t components = 0;
    for (engine::SceneObject* root : setup->world.roots())
        describe(*root, root->name, lines, components);
    const game::UIManager* ui = setup->world.findComponent<game::UIManager>();
    size_t characters = ui && ui->_leveldata ? ui->_leveldata->Ragdolls->size() : 0;
    lines.push_back(std::to_string(lines.size()) + " objects, " + std::to_string(components) +
                    " components, " + std::to_string(characters) + " characters in the level");
    return lines;
}

// Both ways must make the same objects, or the ratio compares different work.
bool sameScenes() {
    std::vector<std::string> fromData = census(false);
    std::vector<std::string> inCode = census(true);
    for (size_t index = 0; index < std::max(fromData.size(), inCode.size()); ++index) {
        const char* data = index < fromData.size() ? fromData[index].c_str() : "(nothing)";
        const char* code = index < inCode.size() ? inCode[index].c_str() : "(nothing)";
        if (std::string_view(data) != code) {
            std::printf("the scenes differ:\n  from data: %s\n  in code:   %s\n", data, code);
            return false;
        }
    }
    std::printf("each reload: %s, from data and in code alike\n", fromData.back().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    app::registerGameTypes();
    engine::Log::setEnabled(false); // the level manager logs its level number at every start
    Setup content(fs::temp_directory_path() / ("knockabout-SceneReloadBench-" + std::to_string(::getpid())));
    setup = &content;
    if (!content.library.get(gameSceneName) || !sameScenes())
        return 1;

    bool ran = bench_support::runAndPrintRatios(
        argc, argv,
        {{"GameSceneReload", "DirectConstruction", "game-scene reload",
          "direct construction of the same objects", "the game scene with a 300-object level",
          bench_support::Goal::atMost(1.5)}});
    return ran ? 0 : 1;
}
