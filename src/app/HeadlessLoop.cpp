#include "app/HeadlessLoop.h"

#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/input/TouchFeed.h"

#include <atomic>
#include <csignal>

namespace app {
namespace {
std::atomic<bool> stopRequested{false};
void requestStop(int) {
    stopRequested = true;
}
} // namespace

int HeadlessLoop::run(long frames) {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    for (long frame = 0; (frames < 0 || frame < frames) && !stopRequested; ++frame) {
        if (touches_)
            world_.input().setTouches(touches_->frameTouches(frame, {}, world_.input().screenSize()));
        world_.advanceFrame(frameSeconds);
        settleServices_();
        // Nothing is left to play once a scene could not be built; the log has said why.
        if (world_.sceneLoadFailed() || (finished_ && finished_()))
            break;
    }
    world_.quit();
    return world_.sceneLoadFailed() ? 1 : 0;
}

} // namespace app
