// Whole level files through the scene build: any bytes in place of the first level of a copy of the
// shipped content, played in the game scene for a second with the local services, as a run plays the
// level being authored. The level must be one the game scene lists, or the scene builds none.
#include "FuzzFile.h"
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
#include "game_flow/UIManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFile file("content/levels/level1.json");
    static const bool prepared = [] {
        app::registerGameTypes();
        engine::Log::setEnabled(false);
        std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, file.directory() / "content",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
        return true;
    }();
    (void)prepared;
    file.write(data, size);
    std::filesystem::remove_all(file.directory() / "play");

    // Each input is parsed afresh: a library keeps what it parsed for the rest of its life.
    engine::TemplateLibrary library(file.directory() / "content", [](const std::string&) {});
    engine::DataSceneSource scenes(library);
    engine::KeyValueStore store(file.directory() / "play" / "store.json");
    app::EngineHost world(store, &scenes);
    engine::TypeRegistry::instance().resetProcessState();
    engine::services::DeploymentSettings settings;
    settings.remoteConfig.latencyMs = {1, 1, 1, 1};
    engine::services::LocalServices services(
        settings, file.directory() / "play", [&world] { return world.publishedTime(); }, world.mainThread());
    world.setServices(&services);
    game::UIManager::pinnedLevel = "levels/level1";
    if (world.loadSceneNow(game::buildIndex::GameScene))
        for (int frame = 0; frame < 60 && !world.sceneLoadFailed(); ++frame) {
            world.advanceFrame(1.0f / 60.0f);
            services.awaitDueAnswers();
        }
    world.quit();
    return 0;
}
