// Plays levels for a given number of frames through the level loop, completing each level as soon
// as its character list arrives (as knock-outs would), and fails if resident memory grows by more
// than 2 % between the first and the last tenth of the run.
//
//   knockabout_soak [--frames N]   (default 200000)
#include "engine/Log.h"
#include "game_flow/GamePlayManager.h"
#include "support/GameWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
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

} // namespace

int main(int argc, char** argv) {
    const long frames = framesFrom(argc, argv);
    if (frames < 10) {
        std::fprintf(stderr, "usage: knockabout_soak [--frames N], N at least 10\n");
        return 2;
    }
    auto settings = testing_support::GameWorld::quickServices();
    // A small memory window fills within the first tenth, so what is measured after it is growth.
    settings.records.keptInMemory = 50;
    testing_support::GameWorld game(settings);
    engine::Log::setEnabled(false);
    game.startGameScene();

    const long tenth = frames / 10;
    long firstTenthPeak = 0;
    long lastTenthPeak = 0;
    int levelsCompleted = 0;
    for (long frame = 0; frame < frames; ++frame) {
        auto& data = game.levelManager().RagDollsData;
        if (data && !data->empty()) {
            data->clear();
            ++levelsCompleted;
        }
        game.test().step();
        if (game.world().sceneLoadFailed()) {
            std::fprintf(stderr, "a scene could not be loaded at frame %ld\n", frame);
            return 1;
        }
        if (frame < tenth)
            firstTenthPeak = std::max(firstTenthPeak, residentKilobytes());
        else if (frame >= frames - tenth)
            lastTenthPeak = std::max(lastTenthPeak, residentKilobytes());
    }
    const double growth = static_cast<double>(lastTenthPeak - firstTenthPeak) / static_cast<double>(firstTenthPeak);
    std::printf("%ld frames, %d levels completed, %d scene loads; resident memory peak %ld kB in the first "
                "tenth, %ld kB in the last: %+.2f %% (at most %+.0f %%)\n",
                frames, levelsCompleted, game.world().sceneLoadCount(), firstTenthPeak, lastTenthPeak, growth * 100.0,
                allowedGrowth * 100.0);
    return growth > allowedGrowth ? 1 : 0;
}
