#pragma once

#include <cstdlib>

namespace testing_support {

/// Whether the virtual display that window tests run under is missing (package xvfb).
inline bool virtualDisplayMissing() {
    return std::system("command -v xvfb-run > /dev/null 2>&1") != 0;
}

/// What window tests put before their command: a virtual display of 720 x 1280 and no sound.
constexpr const char* virtualDisplay = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24'";

} // namespace testing_support
