// Plays the first level of the real game without a window, wins it, and opens the window on the
// interstitial its end asks for. Given a screenshot path it writes a picture of the card; given
// "-" it runs paced frames until the player (xdotool) quits it, half a minute at most.
#include "app/EngineHost.h"
#include "app/GameTypes.h"
#include "desktop/DesktopApp.h"
#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/services/LocalServices.h"
#include "game_core/BuildIndex.h"
#include "game_flow/GamePlayManager.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ad_card_smoke <screenshot.png | -> <data dir>\n");
        return 2;
    }
    const std::filesystem::path data = argv[2];
    std::ofstream(data / "remote_config.json") << R"({"int_first_ad": 0})";
    std::string error;
    auto settings = engine::services::DeploymentSettings::load(
        engine::services::DeploymentSettings::shippedFile(), error);
    if (!settings) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    app::registerGameTypes();
    engine::KeyValueStore store(data / "store.json");
    engine::TemplateLibrary library(KNOCKABOUT_CONTENT_DIR);
    engine::DataSceneSource scenes(library);
    app::EngineHost world(store, &scenes);
    engine::services::LocalServices services(
        *settings, data, [&world] { return world.publishedTime(); }, world.mainThread());
    world.setServices(&services);
    auto frame = [&] {
        world.advanceFrame(1.0f / 60.0f);
        services.awaitDueAnswers();
    };
    world.loadSceneNow(game::buildIndex::LoadingScene);
    for (int i = 0;
         i < 1200 && !(game::GamePlayManager::Instance && game::GamePlayManager::Instance->RagDollsData); ++i)
        frame();
    if (!game::GamePlayManager::Instance || !game::GamePlayManager::Instance->RagDollsData) {
        std::fprintf(stderr, "the first level did not start\n");
        return 1;
    }
    game::GamePlayManager::Instance->RagDollsData->clear();
    const int loads = world.sceneLoadCount();
    for (int i = 0; i < 600 && world.sceneLoadCount() == loads; ++i)
        frame();

    desktop::DesktopOptions options;
    const std::string screenshot = argv[1];
    options.maxFrames = screenshot == "-" ? 1800 : 3;
    options.pauseOnFocusLoss = false;
    options.betweenFrames = [&services] { services.answerBetweenFrames(); };
    if (screenshot != "-")
        options.screenshotPath = screenshot;
    const int status = desktop::DesktopApp(world, options).run();
    world.setServices(nullptr);
    return status;
}
