// The wall time of a rendered frame of a level of ten characters in a 540 x 960 window under Mesa,
// against the headless frame of the same level in the same world, both timed by the same clock:
// the frame's world step on both sides, and on the rendered side the renderer's frame and the
// buffer swap, which waits for the GPU (llvmpipe: the CPU) to finish it. Prints the ratio, the
// share of the rendered frame spent submitting draws (inside Renderer::render), the draw calls
// per frame and how many of the rendered frames drew the shadow map. The content is the repository's data/
// with the first level given ten characters. Needs a display; without one it starts itself under xvfb-run.
#include "app/GameSession.h"
#include "desktop/Letterbox.h"
#include "desktop/Renderer.h"
#include "desktop/internal/PlatformLibraries.h"
#include "engine/Log.h"
#include "engine/services/DeploymentSettings.h"
#include "game_core/BuildIndex.h"
#include "support/RatioReporter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int characters = 10;
constexpr float frameSeconds = 1.0f / 60.0f;
const glm::ivec2 windowSize{540, 960};

// Copies the content and gives its first level ten characters in two rows, all in its list.
fs::path contentWithTenCharacters(const fs::path& root) {
    const fs::path content = root / "data";
    fs::create_directories(root);
    fs::copy(KNOCKABOUT_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path levelFile = content / "levels" / "level1.json";
    nlohmann::json level = nlohmann::json::parse(std::ifstream(levelFile));
    nlohmann::json& levelRoot = level["objects"][0];
    nlohmann::json& children = levelRoot["children"];
    const auto isCharacter = [](const nlohmann::json& child) {
        return child.value("template", "") == "characters/humanoid";
    };
    const nlohmann::json first = *std::find_if(children.begin(), children.end(), isCharacter);
    children.erase(std::remove_if(children.begin(), children.end(), isCharacter), children.end());
    nlohmann::json& ragdolls = levelRoot["overrides"][""]["components"]["LevelData"]["Ragdolls"];
    ragdolls = nlohmann::json::array();
    for (int i = 0; i < characters; ++i) {
        nlohmann::json character = first;
        character["name"] = "Character " + std::to_string(i + 1);
        character["pose"]["position"] = {-1.4f + 0.7f * static_cast<float>(i % 5), -0.9f,
                                         i < 5 ? 0.0f : 2.0f};
        children.push_back(character);
        ragdolls.push_back(
            {{"object", levelRoot["name"].get<std::string>() + "/" + character["name"].get<std::string>()}});
    }
    std::ofstream(levelFile) << level.dump(2);
    return content;
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // The renderer reaches GL through the pointers the window layer fills when it opens.
    bool open() {
        std::string error;
        if (!desktop::internal::PlatformLibraries::load(error) || SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window = SDL_CreateWindow("RenderBench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  windowSize.x, windowSize.y, SDL_WINDOW_OPENGL);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (context)
            SDL_GL_SetSwapInterval(0);
        return context != nullptr;
    }
    ~Window() {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

struct Setup {
    SDL_Window* window;
    app::GameSession* session;
    desktop::Renderer* renderer;
    desktop::Letterbox letterbox{windowSize, windowSize};
    double submitSeconds = 0.0, renderedSeconds = 0.0;
    double processSeconds = 0.0; // CPU time of all threads, the renderer's included
    double mainSeconds = 0.0;
    long renderedFrames = 0;
    long shadowMaps = 0; // drawn in the rendered frames
    int drawCalls = 0;
};

Setup* setup = nullptr;

void step() {
    setup->session->world().advanceFrame(frameSeconds);
    setup->session->services().answerBetweenFrames();
}

void HeadlessFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(HeadlessFrame)->UseManualTime()->MinTime(0.5)->Repetitions(7);

// The CPU seconds this process has used, in all its threads.
double processCpuSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RenderedFrame(benchmark::State& state) {
    double submit = 0.0, total = 0.0;
    const double cpuStart = processCpuSeconds();
    const double mainStart = processCpuSeconds(RUSAGE_THREAD);
    const long mapsBefore = setup->renderer->shadowMapsDrawn();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        step();
        const Clock::time_point submitStart = Clock::now();
        setup->renderer->render(setup->session->world(), setup->letterbox);
        const Clock::time_point submitEnd = Clock::now();
        SDL_GL_SwapWindow(setup->window);
        const Clock::time_point end = Clock::now();
        submit += std::chrono::duration<double>(submitEnd - submitStart).count();
        total += std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    setup->processSeconds += processCpuSeconds() - cpuStart;
    setup->mainSeconds += processCpuSeconds(RUSAGE_THREAD) - mainStart;
    setup->renderedFrames += static_cast<long>(state.iterations());
    setup->shadowMaps += setup->renderer->shadowMapsDrawn() - mapsBefore;
    setup->submitSeconds = submit;
    setup->renderedSeconds = total;
    setup->drawCalls = setup->renderer->drawCalls();
}
BENCHMARK(RenderedFrame)->UseManualTime()->MinTime(0.5)->Repetitions(7);

// Without a display, once: the same program under a virtual one.
int underVirtualDisplay(int argc, char** argv) {
    if (std::getenv("KNOCKABOUT_BENCH_XVFB") || std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        std::fprintf(stderr, "RenderBench needs a display (install xvfb for xvfb-run); skipped\n");
        return 0;
    }
    std::string command = "KNOCKABOUT_BENCH_XVFB=1 xvfb-run -a -s '-screen 0 720x1280x24'";
    for (int i = 0; i < argc; ++i)
        command += std::string(" '") + argv[i] + "'";
    return std::system(command.c_str()) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Window window;
    if (!window.open())
        return underVirtualDisplay(argc, argv);
    engine::Log::setEnabled(false);
    const fs::path root =
        fs::temp_directory_path() / ("knockabout-RenderBench-" + std::to_string(::getpid()));
    std::string error;
    auto settings = engine::services::DeploymentSettings::load(KNOCKABOUT_CONFIG_FILE, error);
    if (!settings) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    int exitCode = 1;
    {
        app::GameSession session(root, contentWithTenCharacters(root), *settings);
        desktop::Renderer renderer;
        Setup state{window.window, &session, &renderer};
        setup = &state;
        if (session.world().loadSceneNow(game::buildIndex::GameScene)) {
            for (int frame = 0; frame < 60; ++frame)
                step(); // the level stands and its characters are listed
            bool ran = bench_support::runAndPrintRatios(argc, argv,
                                                        {{"RenderedFrame",
                                                          "HeadlessFrame",
                                                          "rendered frame with its buffer swap, wall time",
                                                          "headless frame",
                                                          "10 characters at 540x960 under Mesa",
                                                          {}}});
            if (state.renderedSeconds > 0.0)
                std::printf("draw submission share of the rendered frame: %.0f%%\ndraw calls per frame: %d\n",
                            100.0 * state.submitSeconds / state.renderedSeconds, state.drawCalls);
            if (state.renderedFrames > 0) {
                const double frames = static_cast<double>(state.renderedFrames);
                std::printf("CPU time of a rendered frame, all threads (a software renderer's included): "
                            "%.2f ms, of which the main thread: %.2f ms\n",
                            1e3 * state.processSeconds / frames, 1e3 * state.mainSeconds / frames);
                std::printf("shadow maps drawn per rendered frame: %.2f\n",
                            static_cast<double>(state.shadowMaps) / frames);
            }
            exitCode = ran ? 0 : 1;
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return exitCode;
}
