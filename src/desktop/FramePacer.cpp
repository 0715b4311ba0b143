#include "desktop/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace desktop {
namespace {

// A system sleep may overrun by about this much; the rest of a wait is spent yielding.
constexpr double sleepSlack = 0.0015;

} // namespace

bool FramePacer::capping(int targetFrameRate) const {
    return !vsync_ || refreshRate_ <= 0 || refreshRate_ > rateOrFallback(targetFrameRate);
}

double FramePacer::waitSeconds(double frameStart, double now, int targetFrameRate, bool paused) {
    if (!paused && !capping(targetFrameRate)) {
        nextStart_.reset();
        return 0.0;
    }
    const double period = 1.0 / (paused ? pausedFrameRate : rateOrFallback(targetFrameRate));
    double next = nextStart_ ? *nextStart_ + period : frameStart + period;
    // More than a frame behind (a long frame, a pause): start the schedule again instead of racing.
    if (now - next > period || next - frameStart > 2.0 * period)
        next = std::max(now, frameStart + period);
    nextStart_ = next;
    return std::max(0.0, next - now);
}

// Swaps asked to wait for a display no faster than the target that still come much faster than it
// refreshes do not wait (some drivers, a virtual display): the sleep takes over for good.
void FramePacer::frameInterval(double seconds) {
    if (!vsync_ || refreshRate_ <= 0)
        return;
    observedSeconds_ += seconds;
    if (++observed_ < observedFrames)
        return;
    if (observedSeconds_ / observed_ < 0.8 / refreshRate_)
        vsync_ = false;
    observedSeconds_ = 0.0;
    observed_ = 0;
}

void FramePacer::sleepFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    if (seconds > sleepSlack)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds - sleepSlack));
    while (Clock::now() < until)
        std::this_thread::yield();
}

} // namespace desktop
