#include "web/PixelRatioGovernor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace web {
namespace {

constexpr int settleFrames = 3;

} // namespace

PixelRatioGovernor::PixelRatioGovernor(double targetSeconds, float screenRatio)
    : target_(targetSeconds), ceiling_(ceilingOf(screenRatio)), ratio_(ceiling_) {}

float PixelRatioGovernor::frame(double intervalSeconds, float screenRatio) {
    if (const float ceiling = ceilingOf(screenRatio); ceiling != ceiling_) {
        // Another screen (or zoom): start again from its best, as a page opened there would.
        ceiling_ = ceiling;
        riseAfter_ = firstRiseSeconds;
        risenFrom_ = 0;
        restart();
        change(ceiling);
        return ratio_;
    }
    if (!(intervalSeconds > 0.0 && intervalSeconds <= stallSeconds)) {
        restart();
        return ratio_;
    }
    if (settling_ > 0) {
        --settling_;
        return ratio_;
    }
    intervals_[static_cast<size_t>(frames_++)] = intervalSeconds;
    measured_ += intervalSeconds;
    if ((measured_ >= windowSeconds && frames_ >= leastFrames) || frames_ == capacity) {
        auto middle = intervals_.begin() + frames_ / 2;
        std::nth_element(intervals_.begin(), middle, intervals_.begin() + frames_);
        judge(*middle);
        frames_ = 0;
        measured_ = 0;
    }
    return ratio_;
}

void PixelRatioGovernor::restart() {
    frames_ = 0;
    measured_ = 0;
    holding_ = 0;
}

// A browser that reports no ratio draws one pixel per CSS pixel, as emscripten assumes then.
float PixelRatioGovernor::ceilingOf(float screenRatio) {
    return screenRatio > 0.0f ? std::min(screenRatio, budget) : 1.0f;
}

float PixelRatioGovernor::lowest() const {
    return std::min(floor, ceiling_);
}

void PixelRatioGovernor::judge(double medianSeconds) {
    // The ratio of the rung at or below `ratio`, counted from the floor.
    auto onRung = [&](double ratio) {
        const double rungs = std::floor((ratio - floor) / rung + 1e-3);
        return std::clamp(static_cast<float>(floor + rungs * rung), lowest(), ceiling_);
    };
    // A rise must hold the rate; one that lands between holding and missing it is undone too.
    if (medianSeconds > target_ * (risenFrom_ > 0 ? holdingFactor : slowFactor)) {
        holding_ = 0;
        if (const float before = std::exchange(risenFrom_, 0.0f); before > 0) {
            riseAfter_ = std::min(riseAfter_ * 2, longestRiseSeconds);
            change(before);
            return;
        }
        const double fitting = ratio_ * std::sqrt(target_ / medianSeconds);
        change(std::min(onRung(fitting), onRung(ratio_ - rung)));
        return;
    }
    if (medianSeconds > target_ * holdingFactor) {
        holding_ = 0;
        return;
    }
    holding_ += measured_;
    if (holding_ < riseAfter_)
        return;
    holding_ = 0;
    risenFrom_ = 0; // the last rise has held as long as it waited for
    if (ratio_ < ceiling_) {
        risenFrom_ = ratio_;
        change(std::min(onRung(ratio_) + rung, ceiling_));
    }
}

void PixelRatioGovernor::change(float ratio) {
    if (ratio == ratio_)
        return;
    ratio_ = ratio;
    settling_ = settleFrames;
    frames_ = 0;
    measured_ = 0;
}

} // namespace web
