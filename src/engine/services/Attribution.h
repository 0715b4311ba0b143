#pragma once

#include "engine/services/AdRevenue.h"

namespace engine::services {

// The attribution service: ad-revenue records. Called on the main thread; results are not
// reported back.
class Attribution {
public:
    virtual ~Attribution() = default;

    /// Tracks one paid ad impression.
    virtual void trackAdRevenue(const AdRevenue& revenue) = 0;
};

} // namespace engine::services
