#include "desktop/FramePacer.h"

#include <algorithm>

namespace desktop {
bool FramePacer::capping(int targetFrameRate) const {
    return !vsync_ || refreshRate_ <= 0 || refreshRate_ > rateOrFallback(targetFrameRate);
}

double FramePacer::waitSeconds(double elapsedSeconds, int targetFrameRate, bool paused) const {
    if (paused)
        return std::max(0.0, 1.0 / pausedFrameRate - elapsedSeconds);
    if (!capping(targetFrameRate))
        return 0.0;
    return std::max(0.0, 1.0 / rateOrFallback(targetFrameRate) - elapsedSeconds);
}

} // namespace desktop
