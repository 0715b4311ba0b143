#pragma once

#include "engine/services/AdRevenue.h"

#include <string_view>

namespace engine::services {

// The app-metrics service: custom events made of a name and a JSON parameter text, and ad-revenue
// records. Called on the main thread; results are not reported back.
class AppMetrics {
public:
    virtual ~AppMetrics() = default;

    /// Reports a custom event; the parameter text is passed on as given, valid JSON or not.
    virtual void reportEvent(std::string_view name, std::string_view jsonParameters) = 0;
    /// Reports one paid ad impression.
    virtual void reportAdRevenue(const AdRevenue& revenue) = 0;
};

} // namespace engine::services
