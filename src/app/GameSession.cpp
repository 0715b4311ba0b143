#include "app/GameSession.h"

#include "app/EngineHost.h"
#include "app/GameTypes.h"
#include "game_core/BuildIndex.h"

namespace app {
namespace {

// Reachable from here, so a leak check at exit does not count what was left on purpose.
GameSession* leftToProcessExit = nullptr;

} // namespace

GameSession::GameSession(const std::filesystem::path& dataDirectory,
                         const std::filesystem::path& contentDirectory,
                         const engine::services::DeploymentSettings& settings) {
    app::registerGameTypes();
    // Before any other thread: the store's first write barrier registers cheaply only in a process
    // of one thread (otherwise the kernel waits out a grace period, 20 ms and more).
    store_ = std::make_unique<engine::KeyValueStore>(dataDirectory / "store.json");
    library_ = std::make_unique<engine::TemplateLibrary>(contentDirectory);
    animations_ = std::make_unique<engine::AnimationLibrary>(contentDirectory);
    scenes_ = std::make_unique<engine::DataSceneSource>(*library_);
    // The game scene takes the longest to parse: its own thread reads it while the world is made and
    // the loading scene plays, which needs nothing of the library once resolved here.
    scenes_->resolveAhead(game::buildIndex::LoadingScene, engine::TemplateLibrary::Ahead::Here);
    scenes_->resolveAhead(game::buildIndex::GameScene, engine::TemplateLibrary::Ahead::OnOwnThread);
    world_ = std::make_unique<EngineHost>(*store_, scenes_.get());
    world_->setAnimations(animations_.get());
    engine::Host* world = world_.get();
    services_ = std::make_unique<engine::services::LocalServices>(
        settings, dataDirectory, [world] { return world->publishedTime(); }, world->mainThread());
    world_->setServices(services_.get());
}

// The services go first: their worker may still hand results to the world's queue.
GameSession::~GameSession() {
    world_->quit();
    world_->setServices(nullptr);
    services_.reset();
    world_.reset();
}

// Only the threads must end before the process does: the services' workers may still call into the
// world, the store's writer may still be committing, and a run that ends before the game scene may
// still be parsing it.
void GameSession::leaveToProcessExit(std::unique_ptr<GameSession> session) {
    session->world_->setServices(nullptr);
    session->services_.reset();
    session->store_.reset();
    session->library_->awaitAhead();
    leftToProcessExit = session.release();
}

// Nothing of the scene points into what was parsed: instances copy their definitions, and template
// references name their templates.
void GameSession::reloadGameScene() {
    library_->dropParsed();
    scenes_->dropResolved();
    animations_->dropParsed();
    world_->loadScene(game::buildIndex::GameScene);
}

std::optional<std::string> GameSession::finish() {
    world_->quit();
    if (store_->saved())
        return std::nullopt;
    return store_->saveFailure().value_or("it is not on disk");
}

bool GameSession::start() {
    return world_->loadSceneNow(game::buildIndex::LoadingScene);
}

} // namespace app
