#include "support/GameWorld.h"

#include "analytics/firebasecall.h"
#include "engine/Log.h"
#include "game_flow/BuildIndex.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/GameTypes.h"
#include "game_flow/GlobalConstant.h"
#include "game_flow/UIManager.h"

#include <cassert>

namespace testing_support {
namespace {
void resetProcessState() {
    using game::firebasecall;
    firebasecall::int_first_ad = firebasecall::int_frequencyvalue_before20 = firebasecall::mode_swap = 0;
    firebasecall::bullet_count = firebasecall::rateus_show = 0;
    firebasecall::inter_frequencyvalue_after20 = firebasecall::inter_frequencyvalue_after40 =
        firebasecall::inter_frequencyvalue_after60 = firebasecall::inter_frequencyvalue_after80 =
            firebasecall::inter_frequencyvalue_after100 = 10;
    firebasecall::mesh_Deform = firebasecall::complete_panel = firebasecall::new_character =
        firebasecall::background_status = firebasecall::mode_test = firebasecall::pistol_color_test =
            firebasecall::shotgun_color_test = firebasecall::show_modeunlockpanel = false;
    firebasecall::firebaseInitialized = false;
    game::GlobalConstant::ad_placement_name_inter.clear();
    game::GlobalConstant::ad_placement_name_rwd.clear();
    game::GlobalConstant::ad_placement_name_rwdInt.clear();
    engine::Log::setEnabled(true);
}
} // namespace

engine::services::DeploymentSettings GameWorld::quickServices() {
    engine::services::DeploymentSettings settings;
    settings.remoteConfig.latencyMs = {1, 1, 1, 1};
    return settings;
}

// Data files are parsed on first use, so registering the types here is early enough.
GameWorld::GameWorld(engine::services::DeploymentSettings settings)
    : library_(KNOCKABOUT_CONTENT_DIR), scenes_(library_), test_(std::make_unique<TestWorld>(&scenes_)) {
    game::registerGameTypes();
    resetProcessState();
    engine::World* world = &test_->world();
    services_ = std::make_unique<engine::services::LocalServices>(
        settings, test_->dir().path(), [world] { return world->publishedTime(); }, world->mainThread());
    world->setServices(services_.get());
    test_->setAfterFrame([services = services_.get()] { services->awaitDueAnswers(); });
}

void GameWorld::startLoadingScene() {
    bool loaded = world().loadSceneNow(game::buildIndex::LoadingScene);
    assert(loaded && "the loading scene must load");
    (void)loaded;
}

void GameWorld::startGameScene() {
    bool loaded = world().loadSceneNow(game::buildIndex::GameScene);
    assert(loaded && "the game scene must load");
    (void)loaded;
    test_->step();
}

void GameWorld::waitForCharacterList() {
    for (int frame = 0; frame < 60 && !levelManager().RagDollsData; ++frame)
        test_->step();
}

void GameWorld::knockOutEveryone() { levelManager().RagDollsData->clear(); }

game::GamePlayManager& GameWorld::levelManager() { return *game::GamePlayManager::Instance; }

game::UIManager& GameWorld::uiManager() { return *levelManager()._uiManager; }

} // namespace testing_support
