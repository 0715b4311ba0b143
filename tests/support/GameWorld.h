#pragma once

#include "engine/animation/AnimationLibrary.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/LocalServices.h"
#include "engine/services/internal/CallRecorder.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class GamePlayManager;
class UIManager;
} // namespace game

namespace testing_support {

// The real game content in a headless world with a temporary store and recording local services.
// Process-wide game state (remote values, ready flag, log switch) starts from its initial values.
class GameWorld {
public:
    explicit GameWorld(engine::services::DeploymentSettings settings = quickServices(),
                       const std::filesystem::path& contentDirectory = KNOCKABOUT_CONTENT_DIR);

    /// Local services that answer within a few milliseconds.
    static engine::services::DeploymentSettings quickServices();
    /// Quick services whose ad stand-ins behave as `ads` says (the "ads" deployment object).
    static engine::services::DeploymentSettings withAds(nlohmann::json ads);
    /// Writes the values the remote-configuration stand-in's fetches find.
    void writeRemoteValues(const nlohmann::json& values);

    TestWorld& test() { return *test_; }
    engine::Host& world() { return test_->world(); }
    engine::TemplateLibrary& library() { return library_; }
    engine::KeyValueStore& store() { return test_->store(); }
    engine::services::LocalServices& services() { return *services_; }

    /// Loads the loading scene.
    void startLoadingScene();
    /// Loads the game scene and runs its first frame.
    void startGameScene();
    /// Loads the game scene with the level template `level` as its only level, and runs its first frame.
    void startGameSceneWithLevel(std::string_view level);
    /// Loads the game scene with `count` copies of its first level as its levels, so that stored
    /// indices up to count - 1 play, and runs its first frame.
    void startGameSceneWithLevelCount(int count);
    /// Runs frames until the level manager holds the level's character list.
    void waitForCharacterList();
    /// Removes every character from the level's list, as knock-outs do.
    void knockOutEveryone();

    /// The design events the product-analytics service got, in order.
    std::vector<std::string> designEvents();

    game::GamePlayManager& levelManager();
    game::UIManager& uiManager();

private:
    engine::TemplateLibrary library_;
    engine::AnimationLibrary animations_;
    engine::DataSceneSource scenes_;
    std::unique_ptr<TestWorld> test_;
    std::unique_ptr<engine::services::LocalServices> services_;
};

} // namespace testing_support
