/*
 * Runs the timed routines of components: start runs one at once up to its first wait, and
 * resumeDue, meant to be called once a frame, continues those whose wait has ended and then frees
 * the finished and stopped ones. Each resume notes the frame and the due time that ready later
 * tests.
 */
#include "engine/Routines.h"

#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Routines::start(Component& owner, Routine routine) {
    // Each Running has its own allocation, so the reference resume holds stays valid when the
    // routine starts another and the vector grows.
    running_.push_back(std::make_unique<Running>(Running{&owner, std::move(routine)}));
    resume(*running_.back());
}

void Routines::resumeDue() {
    // Goes by index because a resumed routine may append to running_, which would invalidate
    // iterators. Erasing waits until the loop is over.
    for (size_t i = 0; i < running_.size(); ++i)
        if (ready(*running_[i]))
            resume(*running_[i]);
    std::erase_if(running_, [](const auto& running) { return running->stopped || running->routine.done(); });
}

void Routines::stopAllOf(const Component& owner) {
    for (auto& running : running_)
        if (running->owner == &owner && !running->stopped) {
            running->stopped = true;
            // A routine that stops its own object finishes its current step; it is freed afterwards.
            if (running.get() != resuming_)
                running->routine.stop();
        }
}

// A routine may start another as it runs, so the one resumed before is restored afterwards.
void Routines::resume(Running& running) {
    Running* outer = resuming_;
    resuming_ = &running;
    running.routine.resume();
    resuming_ = outer;
    running.suspendedFrame = time_.frameCount();
    if (running.stopped || running.routine.done())
        return;
    const auto& state = running.routine.state();
    const double now =
        state.wait == Routine::promise_type::Wait::RealSeconds ? time_.unscaledTime() : time_.time();
    // A wait of 2 seconds begun at time 10.5 is due at 12.5. Only the two timed waits read this
    // value.
    running.resumeAt = now + state.seconds;
}

bool Routines::ready(const Running& running) const {
    // The frame test makes even a wait of 0 seconds last until a later frame.
    if (running.stopped || running.routine.done() || time_.frameCount() <= running.suspendedFrame)
        return false;
    auto& state = running.routine.state();
    switch (state.wait) {
    case Routine::promise_type::Wait::Seconds:
        return time_.time() >= running.resumeAt;
    case Routine::promise_type::Wait::RealSeconds:
        return time_.unscaledTime() >= running.resumeAt;
    case Routine::promise_type::Wait::Until:
        return state.condition();
    default:
        return true;
    }
}

} // namespace engine
