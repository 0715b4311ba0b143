/*
 * Builds a playable game world for tests: content library, scenes, a temporary data directory and
 * local services that answer for ads, analytics and remote values. Construct it, write any stored
 * or remote values, then start a scene; the accessors for the managers work only once the game
 * scene is loaded. The start functions for the game scene also run one frame, so callers see the
 * state after the first update.
 */
#include "support/GameWorld.h"

#include "app/GameTypes.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "game_core/BuildIndex.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"

#include <cassert>
#include <fstream>

namespace testing_support {

// Cuts the remote values' latencies to 1 so that tests need not wait long for an answer.
engine::services::DeploymentSettings GameWorld::quickServices() {
    engine::services::DeploymentSettings settings;
    settings.remoteConfig.latencyMs = {1, 1, 1, 1};
    return settings;
}

// Data files are parsed on first use, so registering the types here is early enough.
GameWorld::GameWorld(engine::services::DeploymentSettings settings,
                     const std::filesystem::path& contentDirectory)
    : library_(contentDirectory), animations_(contentDirectory), scenes_(library_),
      test_(std::make_unique<TestWorld>(&scenes_)) {
    app::registerGameTypes();
    // Clears process-wide state left by an earlier world, since tests in one program share it.
    engine::TypeRegistry::instance().resetProcessState();
    engine::Log::setEnabled(true);
    engine::Host* world = &test_->world();
    world->setAnimations(&animations_);
    // The services keep files in the test's directory and read time from the world through a raw
    // pointer, so the world must exist for as long as they use the clock.
    services_ = std::make_unique<engine::services::LocalServices>(
        settings, test_->dir().path(), [world] { return world->publishedTime(); }, world->mainThread());
    world->setServices(services_.get());
    // After each frame, waits for the answers that are due, so that results do not depend on how
    // fast worker threads happen to run.
    test_->setAfterFrame([services = services_.get()] { services->awaitDueAnswers(); });
}

void GameWorld::startLoadingScene() {
    // The load stays outside the assert because NDEBUG removes the assert's whole expression, and
    // the load with it.
    bool loaded = world().loadSceneNow(game::buildIndex::LoadingScene);
    assert(loaded && "the loading scene must load");
    (void)loaded;
}

engine::services::DeploymentSettings GameWorld::withAds(nlohmann::json ads) {
    engine::services::DeploymentSettings settings = quickServices();
    settings.ads = ads.dump();
    settings.records.keptInMemory = 1 << 20; // a run over many levels reads back every call
    return settings;
}

void GameWorld::writeRemoteValues(const nlohmann::json& values) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(test_->dir() / "remote_config.json") << values.dump();
}

void GameWorld::startGameScene() {
    bool loaded = world().loadSceneNow(game::buildIndex::GameScene);
    assert(loaded && "the game scene must load");
    (void)loaded;
    test_->step();
}

void GameWorld::startGameSceneWithLevel(std::string_view level) {
    bool loaded = world().loadSceneNow(game::buildIndex::GameScene);
    assert(loaded && "the game scene must load");
    (void)loaded;
    const engine::TemplateRef chosen = library_.reference(level);
    assert(chosen.get() && "the level must load");
    // Replaced after the load, which creates the manager, and before the step, so the first frame
    // already sees the single chosen level.
    levelManager()._uiManager->Levels = {chosen};
    test_->step();
}

// The list grows after the interface manager was created and repaired a stored index past the
// shipped list, so the index stored before the load is put back for the first frame.
void GameWorld::startGameSceneWithLevelCount(int count) {
    const int storedIndex = game::GlobalThread::LevelIndex();
    bool loaded = world().loadSceneNow(game::buildIndex::GameScene);
    assert(loaded && "the game scene must load");
    (void)loaded;
    std::vector<engine::TemplateRef>& levels = levelManager()._uiManager->Levels;
    levels.assign(static_cast<size_t>(count), levels.front());
    game::GlobalThread::LevelIndex(storedIndex);
    test_->step();
}

// Gives up silently after 60 frames, so a caller that needs the list should check it.
void GameWorld::waitForCharacterList() {
    for (int frame = 0; frame < 60 && !levelManager().RagDollsData; ++frame)
        test_->step();
}

// Needs the character list to exist; call waitForCharacterList first.
void GameWorld::knockOutEveryone() {
    levelManager().RagDollsData->clear();
}

std::vector<std::string> GameWorld::designEvents() {
    std::vector<std::string> names;
    for (const auto& record : services_->productAnalyticsCalls().callsNamed("designEvent"))
        names.push_back(record["name"]);
    return names;
}

game::GamePlayManager& GameWorld::levelManager() {
    return *game::GamePlayManager::Instance;
}

game::UIManager& GameWorld::uiManager() {
    return *levelManager()._uiManager;
}

} // namespace testing_support
