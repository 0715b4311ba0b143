#pragma once

#include <optional>

namespace desktop {

// Paces the window's frames to the game's target frame rate. Vsync does it alone when the driver
// gives it and the display refreshes no faster than the target; otherwise (no vsync, a faster
// display, one whose rate is unknown, or swaps that turn out not to wait for it) a sleep after each
// frame holds the rate. The sleep aims at a schedule of frame starts one period apart, so a frame
// that oversleeps is made up by a shorter wait after the next one and the rate stays the target.
// A paused game only redraws its pause screen, at a lower rate held by the sleep alone, since a
// minimised window's swaps may not wait for the display.
class FramePacer {
public:
    static constexpr int fallbackFrameRate = 60;
    static constexpr int pausedFrameRate = 20;

    /// `vsync`: whether swaps are asked to wait for the display; `displayRefreshRate`: its rate in
    /// Hz, 0 if unknown.
    FramePacer(bool vsync, int displayRefreshRate) : vsync_(vsync), refreshRate_(displayRefreshRate) {}

    /// How long to sleep after the frame that began at `frameStart`, now being `now` (seconds on
    /// one steady clock), for a target of `targetFrameRate` frames per second (0 or less: the
    /// fallback rate), or while `paused`.
    double waitSeconds(double frameStart, double now, int targetFrameRate, bool paused = false);
    /// Notes the time between the starts of two frames, by which swaps that were asked to wait for
    /// the display but do not are found out.
    void frameInterval(double seconds);
    /// The rate frames aim at for a target of `targetFrameRate` (0 or less: none set).
    static int rateOrFallback(int targetFrameRate) {
        return targetFrameRate > 0 ? targetFrameRate : fallbackFrameRate;
    }
    /// Whether the sleep holds the rate for `targetFrameRate`.
    bool capping(int targetFrameRate) const;
    /// Sleeps for `seconds`, to within a fraction of a millisecond: the system's sleep for the most of
    /// it, then yielding until the time is up.
    static void sleepFor(double seconds);

private:
    static constexpr int observedFrames = 60;

    bool vsync_;
    int refreshRate_;
    std::optional<double> nextStart_;
    double observedSeconds_ = 0.0;
    int observed_ = 0;
};

} // namespace desktop
