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
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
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

// One run's wall time from spawning the program to its exit, and the processor time it used (all of
// its threads, user and system), in milliseconds.
struct Timing {
    double wall = 0.0;
    double processor = 0.0;
};

double milliseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// Nothing when the program could not be run, or did not exit with 0 when that was expected.
std::optional<Timing> run(const std::vector<std::string>& arguments, bool expectSuccess) {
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
    rusage usage{};
    const bool ran = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) == 0 &&
                     ::wait4(child, &status, 0, &usage) == child;
    const auto end = Clock::now();
    posix_spawn_file_actions_destroy(&quiet);
    const bool succeeded = ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ran || (expectSuccess && !succeeded))
        return std::nullopt;
    return Timing{std::chrono::duration<double, std::milli>(end - start).count(),
                  milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

// The first run is a warm-up (it creates the store and fills the file cache) and is not counted.
bool timeRuns(const std::vector<std::string>& arguments, bool expectSuccess, std::vector<double>& wall,
              std::vector<double>& processor) {
    for (int count = 0; count <= runs; ++count) {
        const auto timing = run(arguments, expectSuccess);
        if (!timing) {
            std::fprintf(stderr, "%s did not run as expected\n", arguments.front().c_str());
            return false;
        }
        if (count == 0)
            continue;
        wall.push_back(timing->wall);
        processor.push_back(timing->processor);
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
    const std::string size = "level 1 headless, " + std::to_string(frames) + " frames";
    std::vector<double> wall, processor, parsingWall, parsingProcessor;
    const bool timed =
        timeRuns({binary, "--headless", "--frames", std::to_string(frames), "--data-dir", dataDirectory},
                 true, wall, processor) &&
        timeRuns({binary, "--knockabout-no-such-option"}, false, parsingWall, parsingProcessor);
    fs::remove_all(directory);
    if (!timed)
        return 1;
    using bench_support::printFigureLine;
    using bench_support::Spread;
    printFigureLine("process start to exit after the game scene's first frame", size, "ms", Spread::of(wall),
                    bench_support::Goal::atMost(15.0));
    printFigureLine("processor time of that run, all threads", size, "ms", Spread::of(processor), {});
    printFigureLine("process start to exit in argument parsing", "an unknown option", "ms",
                    Spread::of(parsingWall), {});
    printFigureLine("processor time of that run", "an unknown option", "ms", Spread::of(parsingProcessor),
                    {});
    return 0;
}
