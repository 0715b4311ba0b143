#pragma once

namespace desktop {

// Paces the window's frames to the game's target frame rate. Vsync does it alone when the driver
// gives it and the display refreshes no faster than the target; otherwise (no vsync, a faster
// display, or one whose rate is unknown) a sleep after each frame caps the rate at the target.
// A paused game only redraws its pause screen, at a lower rate capped by the sleep alone, since a
// minimised window's swaps may not wait for the display.
class FramePacer {
public:
    static constexpr int fallbackFrameRate = 60;
    static constexpr int pausedFrameRate = 20;

    /// `vsync`: whether swaps wait for the display; `displayRefreshRate`: its rate in Hz, 0 if unknown.
    FramePacer(bool vsync, int displayRefreshRate) : vsync_(vsync), refreshRate_(displayRefreshRate) {}

    /// How long to sleep after a frame that took `elapsedSeconds`, for a target of
    /// `targetFrameRate` frames per second (0 or less: the fallback rate), or while `paused`.
    double waitSeconds(double elapsedSeconds, int targetFrameRate, bool paused = false) const;
    /// The rate frames aim at for a target of `targetFrameRate` (0 or less: none set).
    static int rateOrFallback(int targetFrameRate) {
        return targetFrameRate > 0 ? targetFrameRate : fallbackFrameRate;
    }
    /// Whether the sleep caps the rate for `targetFrameRate`.
    bool capping(int targetFrameRate) const;

private:
    bool vsync_;
    int refreshRate_;
};

} // namespace desktop
