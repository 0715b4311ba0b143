#include "app/HeadlessLoop.h"

#include "app/StopSignals.h"
#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/input/TouchFeed.h"

namespace app {

int HeadlessLoop::run(long frames) {
    StopSignals::install();
    for (long frame = 0; (frames < 0 || frame < frames) && !StopSignals::requested(); ++frame) {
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
