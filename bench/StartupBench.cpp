// Process start to the game scene's first frame: the game binary run headless for as many frames as
// it takes to reach the game scene (level 1, its physics included) and play one frame of it, timed
// from the spawn to the exit, so the figure also holds the exit's own flush; repeated, the median
// printed. Beside it, the same binary stopped in its argument parsing, the share the dynamic
// loader and the program's static set-up take before any game code runs.
#include "app/GameSession.h"
#include "app/GameTypes.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/services/DeploymentSettings.h"
#include "game_core/BuildIndex.h"
#include "support/RatioReporter.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int runs = 41;
constexpr float frameSeconds = 1.0f / 60.0f; // the headless loop's fixed step

// The frames a headless run plays up to and including the game scene's first one, counted in this
// process on the same content: the loading scene's bar takes its time, the load happens at the end
// of the frame that asks for it, and the game scene plays in the next.
long framesToFirstGameFrame(const fs::path& dataDirectory) {
    std::string error;
    auto settings = engine::services::DeploymentSettings::load(KNOCKABOUT_CONFIG_FILE, error);
    if (!settings) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return -1;
    }
    app::GameSession session(dataDirectory, KNOCKABOUT_CONTENT_DIR, *settings);
    if (!session.start())
        return -1;
    constexpr long giveUp = 100'000;
    for (long frame = 1; frame < giveUp; ++frame) {
        session.world().advanceFrame(frameSeconds);
        session.services().awaitDueAnswers();
        if (session.world().sceneIndex() == game::buildIndex::GameScene)
            return frame + 1;
    }
    return -1;
}

// Milliseconds from spawning the program to its exit; negative when it did not exit with 0.
double runMilliseconds(const std::vector<std::string>& arguments, bool expectSuccess) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = 0;
    int status = 0;
    const bool ran = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) == 0 &&
                     ::waitpid(child, &status, 0) == child;
    const auto end = Clock::now();
    posix_spawn_file_actions_destroy(&quiet);
    const bool succeeded = ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ran || (expectSuccess && !succeeded))
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The first run is a warm-up (it creates the store and fills the file cache) and is not counted.
bool timeRuns(const std::vector<std::string>& arguments, bool expectSuccess, std::vector<double>& times) {
    for (int run = 0; run <= runs; ++run) {
        const double milliseconds = runMilliseconds(arguments, expectSuccess);
        if (milliseconds < 0) {
            std::fprintf(stderr, "%s did not run as expected\n", arguments.front().c_str());
            return false;
        }
        if (run > 0)
            times.push_back(milliseconds);
    }
    return true;
}

} // namespace

int main() {
    app::registerGameTypes();
    engine::Log::setEnabled(false);
    const fs::path directory =
        fs::temp_directory_path() / ("knockabout-StartupBench-" + std::to_string(::getpid()));
    const long frames = framesToFirstGameFrame(directory / "counted");
    if (frames < 0) {
        std::fprintf(stderr, "the game scene was never reached\n");
        return 1;
    }
    const std::string binary = KNOCKABOUT_GAME_BINARY;
    const std::string dataDirectory = (directory / "runs").string();
    std::vector<double> toGameFrame, toArgumentParsing;
    const bool timed =
        timeRuns({binary, "--headless", "--frames", std::to_string(frames), "--data-dir", dataDirectory},
                 true, toGameFrame) &&
        timeRuns({binary, "--knockabout-no-such-option"}, false, toArgumentParsing);
    fs::remove_all(directory);
    if (!timed)
        return 1;
    bench_support::printFigureLine("process start to exit after the game scene's first frame",
                                   "level 1 headless, " + std::to_string(frames) + " frames", "ms",
                                   bench_support::Spread::of(toGameFrame), bench_support::Goal::atMost(15.0));
    bench_support::printFigureLine("process start to exit in argument parsing", "an unknown option", "ms",
                                   bench_support::Spread::of(toArgumentParsing), {});
    return 0;
}
