#pragma once

#include <functional>

namespace engine::services {

// The game time in seconds as the stand-in services read it. Called on whichever thread asks, so it
// must be safe to call from any thread.
using ServiceClock = std::function<double()>;

} // namespace engine::services
