#pragma once

#include <array>

namespace web {

// How many drawing-buffer pixels the page spends on each CSS pixel, chosen from the frame times it
// measures. The cost of a frame grows with its pixels, so frames that miss the target rate lower
// the ratio (in one step, to about the share of pixels that would have fitted), never below
// `floor`; a long stretch at the target raises it one rung, up to the screen's own ratio within
// the `budget` (a phone at device scale 3 would spend 2.25 times the pixels of scale 2 on a picture
// the eye barely tells apart). A rise that misses is undone and waits twice as long before the
// next try, so the ratio settles instead of swinging. Ratios are rungs `rung` apart from the floor.
class PixelRatioGovernor {
public:
    static constexpr float budget = 2.0f;
    static constexpr float floor = 1.0f;
    static constexpr float rung = 0.25f;
    static constexpr double windowSeconds = 0.5;  // frames judged together
    static constexpr int leastFrames = 5;         // in one window
    static constexpr double slowFactor = 1.25;    // a median frame this much over the target misses it
    static constexpr double holdingFactor = 1.1;  // within this much of the target it holds the rate
    static constexpr double firstRiseSeconds = 2; // at the target before a rise; doubles after a failed one
    static constexpr double longestRiseSeconds = 32;
    static constexpr double stallSeconds = 1.0; // a longer frame (hidden tab, pause) is no measure

    /// `targetSeconds` is the frame time aimed at; the ratio starts at the best the screen allows.
    PixelRatioGovernor(double targetSeconds, float screenRatio);

    /// Takes the time since the previous frame and the screen's device pixels per CSS pixel now;
    /// returns the ratio to draw the next frames at.
    float frame(double intervalSeconds, float screenRatio);
    /// Forgets the frames measured so far (their time does not speak for the current ratio).
    void restart();

    float ratio() const { return ratio_; }

private:
    static float ceilingOf(float screenRatio);
    float lowest() const;
    void judge(double medianSeconds);
    void change(float ratio);

    static constexpr int capacity = 128;
    double target_;
    float ceiling_; // the screen's ratio within the budget
    float ratio_;
    std::array<double, capacity> intervals_{};
    int frames_ = 0;
    int settling_ = 0;    // frames after a change that are not measured: the resize itself costs
    double measured_ = 0; // seconds in the current window
    double holding_ = 0;  // seconds at the target since the last change or miss
    double riseAfter_ = firstRiseSeconds;
    float risenFrom_ = 0; // the ratio before a rise not yet shown to hold; 0: none
};

} // namespace web
