// Plays the first level of the real game in a window and counts the allocations of the frames
// the window runs: the game's frame, its drawing and the window's own work. A finger aims across
// the play area and lifts in the bottom strip, where the weapon ignores it, while the banner is up;
// then the level is won and the frames under the interstitial's card are counted too; last, a few
// frames that each allocate once on purpose show that the counter sees it. Prints one line per
// phase, "<phase> <frames> frames <count> allocations".
#include "app/GameSession.h"
#include "desktop/DesktopApp.h"
#include "engine/Host.h"
#include "engine/input/TouchFeed.h"
#include "engine/services/ServiceOverlay.h"
#include "game_flow/GamePlayManager.h"
#include "support/AllocationCounter.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using engine::Touch;
using engine::TouchPhase;
using Kind = engine::services::ServiceOverlay::Kind;

// A finger that presses, sweeps for ten frames and lifts in the bottom strip, every 30 frames.
class SweepingFinger final : public engine::TouchFeed {
public:
    std::span<const Touch> frameTouches(long frame, std::span<const Touch>, glm::vec2 screen) override {
        const long step = frame % 30;
        const glm::vec2 start = screen * glm::vec2(0.3f, 0.55f);
        if (step == 0)
            touch_ = {0, start, TouchPhase::Began};
        else if (step < 10)
            touch_ = {0, start + screen * glm::vec2(0.04f, 0.01f) * static_cast<float>(step),
                      TouchPhase::Moved};
        else if (step == 10)
            touch_ = {0, screen * glm::vec2(0.5f, 0.05f), TouchPhase::Ended};
        else
            return {};
        return {&touch_, 1};
    }

private:
    Touch touch_;
};

bool showing(const engine::services::ServiceOverlay& overlay, Kind kind) {
    for (const auto& card : overlay.cards())
        if (card.kind == kind)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_allocations <data dir>\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    std::ofstream(data / "remote_config.json") << R"({"int_first_ad": 0})";
    std::ofstream(data / "ads.json") << R"({"mediation": {"interstitial": {"display_seconds": 600}}})";
    std::string error;
    const auto settings = engine::services::DeploymentSettings::load(KNOCKABOUT_CONFIG_FILE, error);
    if (!settings) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    app::GameSession session(data, KNOCKABOUT_CONTENT_DIR, *settings);
    engine::Host& world = session.world();
    if (!session.start())
        return 1;

    SweepingFinger finger;
    desktop::DesktopOptions options;
    options.pauseOnFocusLoss = false;
    options.touchFeed = &finger;
    options.betweenFrames = [&session] { session.services().answerBetweenFrames(); };
    desktop::DesktopApp app(world, options);
    if (!app.open())
        return 1;

    // Runs frames until `ready` holds (for 30 s of game time at most), then for `warmSeconds` of
    // game time (past a level's start), then counts `counted` frames. The window steps the real
    // time each frame took.
    auto phase = [&](const char* name, auto ready, double warmSeconds, int counted,
                     bool allocateOnPurpose = false) {
        const double deadline = world.time().time() + 30.0;
        while (!ready() && world.time().time() < deadline && app.frame()) {
        }
        if (!ready()) {
            std::printf("%s never began\n", name);
            return false;
        }
        for (const double warmEnd = world.time().time() + warmSeconds;
             world.time().time() < warmEnd && app.frame();) {
        }
        long total = 0;
        for (int frame = 0; frame < counted; ++frame) {
            testing_support::AllocationCounter::start();
            app.frame();
            if (allocateOnPurpose) {
                int* volatile kept = new int(frame); // volatile, so the optimiser keeps the pair
                delete kept;
            }
            total += testing_support::AllocationCounter::stop();
        }
        std::printf("%s %d frames %ld allocations\n", name, counted, total);
        return true;
    };
    const auto& overlay = session.services().overlay();
    auto inPlay = [&] {
        const auto* manager = game::GamePlayManager::Instance.get();
        return manager && manager->RagDollsData && showing(overlay, Kind::Banner);
    };
    bool measured = phase("play", inPlay, 1.0, 60);
    if (measured) {
        game::GamePlayManager::Instance->RagDollsData->clear();
        measured = phase(
                       "interstitial", [&] { return showing(overlay, Kind::FullScreen); }, 1.0, 60) &&
                   phase(
                       "probe", [] { return true; }, 0, 5, true);
    }
    const int status = app.finish();
    return measured ? status : 1;
}
