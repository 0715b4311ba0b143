#pragma once

#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/LocalServices.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace app {

// One run of the game: the store in the data directory, the content and animation libraries, the
// scene source, the world and the local stand-ins of the outside services, started in the loading scene.
class GameSession {
public:
    GameSession(const std::filesystem::path& dataDirectory, const std::filesystem::path& contentDirectory,
                const engine::services::DeploymentSettings& settings);
    ~GameSession();

    /// Loads the first scene; false when it cannot be built.
    bool start();
    /// Saves everything as the run ends; why the store could not be saved, when it could not.
    std::optional<std::string> finish();
    /// Ends the run of a process that exits next, after finish(): stops the services and the store as
    /// the destructor does and leaves the world, its scene and the parsed content to the system, which
    /// takes them back with the process faster than they free object by object.
    static void leaveToProcessExit(std::unique_ptr<GameSession> session);
    /// Reads every content file afresh and loads the game scene again at the end of the frame.
    void reloadGameScene();
    engine::Host& world() { return *world_; }
    engine::services::LocalServices& services() { return *services_; }

private:
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::TemplateLibrary> library_;
    std::unique_ptr<engine::AnimationLibrary> animations_;
    std::unique_ptr<engine::DataSceneSource> scenes_;
    std::unique_ptr<engine::Host> world_;
    std::unique_ptr<engine::services::LocalServices> services_;
};

} // namespace app
