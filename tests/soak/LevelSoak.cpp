// Plays the game through the autoplay for a given number of frames, with the shipped deployment
// settings (ads and all, interstitials from the first level on), and fails if a level is not won or if
// resident memory grows by more than 2 % between the tenth of the run after every level has been
// played once (a level's templates are parsed at its first load and kept) and the last tenth.
//
//   knockabout_soak [--frames N]   (default 200000)
#include "app/AutoPlayer.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/services/DeploymentSettings.h"
#include "game_core/GlobalThread.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"
#include "support/GameWorld.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr double allowedGrowth = 0.02;

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long framesFrom(int argc, char** argv) {
    for (int index = 1; index + 1 < argc; ++index)
        if (std::strcmp(argv[index], "--frames") == 0)
            return std::strtol(argv[index + 1], nullptr, 10);
    return 200000;
}

// The game scene's level count, once the game scene is up.
int levelCount() {
    game::GamePlayManager* manager = game::GamePlayManager::Instance.get();
    game::UIManager* ui = manager ? manager->_uiManager.get() : nullptr;
    return ui ? static_cast<int>(ui->Levels.size()) : INT_MAX;
}

} // namespace

int main(int argc, char** argv) {
    const long frames = framesFrom(argc, argv);
    if (frames < 10) {
        std::fprintf(stderr, "usage: knockabout_soak [--frames N], N at least 10\n");
        return 2;
    }
    std::string error;
    auto settings = engine::services::DeploymentSettings::load(
        engine::services::DeploymentSettings::shippedFile(), error);
    if (!settings) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // The shipped memory window of the records is small enough to fill within the first tenth, so
    // what is measured after it is growth.
    testing_support::GameWorld game(*settings);
    // The shipped levels are fewer than the level an interstitial first shows after; from the first
    // level on, a level end shows one whenever one has loaded, so ad cards come and go all run long.
    game.writeRemoteValues({{"int_first_ad", 0}});
    engine::Log::setEnabled(false);
    // From the loading scene, as a run starts: it sets up the ad, analytics and remote-value managers.
    game.startLoadingScene();
    // Asked for more levels than any run wins, the player plays until the last frame.
    app::AutoPlayer player(game.world(), INT_MAX);
    engine::Input& input = game.world().input();

    const auto started = std::chrono::steady_clock::now();
    const int firstLevel = game::GlobalThread::LevelIndexToShow();
    const long tenth = frames / 10;
    long warmFrom = -1; // the frame from which every level's templates are in memory
    long firstTenthPeak = 0;
    long lastTenthPeak = 0;
    for (long frame = 0; frame < frames; ++frame) {
        input.setTouches(player.frameTouches(frame, {}, input.screenSize()));
        game.test().step();
        if (game.world().sceneLoadFailed() || player.failed()) {
            std::fprintf(stderr, "frame %ld: %s\n", frame,
                         player.failed() ? player.failure().c_str() : "a scene could not be loaded");
            return 1;
        }
        if (warmFrom < 0 && player.levelsWon() >= levelCount())
            warmFrom = frame;
        if (warmFrom >= 0 && frame < warmFrom + tenth)
            firstTenthPeak = std::max(firstTenthPeak, residentKilobytes());
        else if (frame >= frames - tenth)
            lastTenthPeak = std::max(lastTenthPeak, residentKilobytes());
    }
    if (warmFrom < 0 || warmFrom + tenth > frames - tenth) {
        std::fprintf(stderr, "%ld frames are too few to play every level and then measure two tenths\n",
                     frames);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double growth =
        static_cast<double>(lastTenthPeak - firstTenthPeak) / static_cast<double>(firstTenthPeak);
    std::printf(
        "%ld frames in %.0f s, %d levels won by the autoplay, %d scene loads; resident memory peak %ld kB in "
        "the tenth after every level was played, %ld kB in the last: %+.2f %% (at most %+.0f %%)\n",
        frames, seconds, game::GlobalThread::LevelIndexToShow() - firstLevel, game.world().sceneLoadCount(),
        firstTenthPeak, lastTenthPeak, growth * 100.0, allowedGrowth * 100.0);
    return growth > allowedGrowth ? 1 : 0;
}
