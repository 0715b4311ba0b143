// The game as a browser page: the browser calls one frame at a time; the data directory lives in
// the browser's file system and is kept in IndexedDB. The page's address can ask for the autoplay
// or for a physics measurement instead of the game (see PageOptions).
#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "desktop/DesktopApp.h"
#include "desktop/FramePacer.h"
#include "desktop/SystemBrowser.h"
#include "engine/Log.h"
#include "engine/services/DeploymentSettings.h"
#include "support/DioramaStepTimer.h"
#include "web/BrowserStorage.h"
#include "web/PageOptions.h"
#include "web/PixelRatioGovernor.h"

#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace {

constexpr const char* dataDirectory = "/data";

struct Page {
    explicit Page(web::PageOptions options) : options(std::move(options)) {}

    web::PageOptions options;
    web::BrowserStorage storage{dataDirectory};
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::AutoPlayer> autoplay;
    std::unique_ptr<desktop::DesktopApp> game;
    std::optional<web::PixelRatioGovernor> pixels;
    double lastFrameStart = 0;                 // ms, emscripten_get_now()
    bool running = false;                      // a game frame has been shown
    std::tuple<int, int, bool> toldAutoplay{}; // shots, levels won, done: as the page script last heard
};

// Tells the page script how far the game has come: "running" after the first game frame, "failed",
// or "measured" once a physics measurement has been printed.
void announce(const char* state) {
    EM_ASM(
        {
            if (Module.knockaboutState)
                Module.knockaboutState(UTF8ToString($0));
        },
        state);
}

// The screen's safe-area insets in CSS pixels, as the page script last read them.
engine::ScreenInsets safeInsets() {
    auto side = [](int index) {
        return static_cast<float>(EM_ASM_DOUBLE({ return (Module.safeInsets || [])[$0] || 0; }, index));
    };
    return {side(0), side(1), side(2), side(3)};
}

// The screen's device pixels per CSS pixel (the page script keeps the browser's own figure).
float screenPixelRatio() {
    return static_cast<float>(EM_ASM_DOUBLE({ return Module.screenPixelRatio(); }));
}

// The canvas follows the drawing ratio the frame times allow; a finger on the screen holds it,
// since a drag measured across a change of size would jump.
void governPixels(Page& page, double now) {
    const double interval = (now - std::exchange(page.lastFrameStart, now)) / 1000.0;
    if (page.session->world().input().touchCount() > 0) {
        page.pixels->restart();
        return;
    }
    const float before = page.pixels->ratio();
    if (const float ratio = page.pixels->frame(interval, screenPixelRatio()); ratio != before)
        EM_ASM({ Module.drawAtPixelRatio($0); }, ratio);
}

// Tells the page script what the autoplay has done, whenever that changes.
void announceAutoplay(Page& page) {
    const app::AutoPlayer& autoplay = *page.autoplay;
    const std::tuple<int, int, bool> now{autoplay.shots(), autoplay.levelsWon(), autoplay.done()};
    if (now == std::exchange(page.toldAutoplay, now))
        return;
    EM_ASM(
        {
            if (Module.knockaboutAutoplay)
                Module.knockaboutAutoplay($0, $1, !!$2, UTF8ToString($3));
        },
        autoplay.shots(), autoplay.levelsWon(), autoplay.finished(), autoplay.failure().c_str());
}

bool start(Page& page) {
    std::string error;
    auto settings = engine::services::DeploymentSettings::load(
        engine::services::DeploymentSettings::shippedFile(), error);
    if (!settings) {
        engine::Log::fault(error);
        return false;
    }
    page.session = std::make_unique<app::GameSession>(dataDirectory, KNOCKABOUT_CONTENT_DIR, *settings);
    desktop::DesktopOptions window;
    if (page.options.autoplay) {
        page.autoplay = std::make_unique<app::AutoPlayer>(page.session->world(), page.options.levels);
        window.touchFeed = page.autoplay.get();
    }
    page.session->services().localBrowser().setOpener(desktop::SystemBrowser::open);
    window.safeInsets = safeInsets;
    if (!page.session->start())
        return false;
    window.betweenFrames = [&page] {
        page.session->services().answerBetweenFrames();
        page.storage.persistChanges();
    };
    page.game = std::make_unique<desktop::DesktopApp>(page.session->world(), std::move(window));
    if (!page.game->open())
        return false;
    // Frames follow the display, whatever swap interval the window asked of SDL.
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    const int rate = desktop::FramePacer::rateOrFallback(page.session->world().time().targetFrameRate());
    page.pixels.emplace(1.0 / rate, screenPixelRatio());
    EM_ASM({ Module.drawAtPixelRatio($0); }, page.pixels->ratio());
    page.lastFrameStart = emscripten_get_now();
    return true;
}

// Frames wait until the stored data is back from IndexedDB; then the game starts and runs.
void frame(void* context) {
    Page& page = *static_cast<Page*>(context);
    if (!page.game) {
        if (!page.storage.loaded())
            return;
        if (!start(page)) {
            announce("failed");
            emscripten_cancel_main_loop();
        }
        return;
    }
    const double frameStart = emscripten_get_now();
    if (!page.game->frame()) {
        page.game->finish();
        emscripten_cancel_main_loop();
        return;
    }
    governPixels(page, frameStart);
    if (!std::exchange(page.running, true))
        announce("running");
    if (page.autoplay)
        announceAutoplay(page);
}

} // namespace

int main() {
    web::PageOptions options = web::PageOptions::parse(emscripten_run_script_string("location.search"));
    for (const std::string& problem : options.problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    if (options.physicsSteps > 0) {
        // The same measurement as the native DioramaStepBench, on a store of its own in memory.
        const std::string report =
            bench_support::DioramaStepTimer("/tmp/diorama-store.json").report(options.physicsSteps);
        std::printf("%s\n", report.c_str());
        announce("measured");
        return 0;
    }
    // The page lives until the tab closes; the browser owns the loop, so main() never returns.
    emscripten_set_main_loop_arg(frame, new Page(std::move(options)), 0, 1);
    return 0;
}
