// The game as a browser page: the browser calls one frame at a time; the data directory lives in
// the browser's file system and is kept in IndexedDB.
#include "app/GameSession.h"
#include "desktop/DesktopApp.h"
#include "engine/Log.h"
#include "engine/services/DeploymentSettings.h"
#include "web/BrowserStorage.h"

#include <emscripten.h>
#include <memory>
#include <utility>

namespace {

constexpr const char* dataDirectory = "/data";

struct Page {
    web::BrowserStorage storage{dataDirectory};
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<desktop::DesktopApp> game;
    bool running = false; // a game frame has been shown
};

// Tells the page script how far the game has come: "running" after the first game frame, or "failed".
void announce(const char* state) {
    EM_ASM({ if (Module.knockaboutState) Module.knockaboutState(UTF8ToString($0)); }, state);
}

bool start(Page& page) {
    std::string error;
    auto settings = engine::services::DeploymentSettings::load(engine::services::DeploymentSettings::shippedFile(), error);
    if (!settings) {
        engine::Log::fault(error);
        return false;
    }
    page.session = std::make_unique<app::GameSession>(dataDirectory, KNOCKABOUT_CONTENT_DIR, *settings);
    if (!page.session->start())
        return false;
    desktop::DesktopOptions window;
    window.betweenFrames = [&page] {
        page.session->services().answerBetweenFrames();
        page.storage.persistChanges();
    };
    page.game = std::make_unique<desktop::DesktopApp>(page.session->world(), std::move(window));
    if (!page.game->open())
        return false;
    // Frames follow the display, whatever swap interval the window asked of SDL.
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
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
    if (!page.game->frame()) {
        page.game->finish();
        emscripten_cancel_main_loop();
        return;
    }
    if (!std::exchange(page.running, true))
        announce("running");
}

} // namespace

int main() {
    // The page lives until the tab closes; the browser owns the loop, so main() never returns.
    emscripten_set_main_loop_arg(frame, new Page, 0, 1);
    return 0;
}
