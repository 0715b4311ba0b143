#pragma once

#include <string_view>

namespace engine::services {

// The product-analytics service: design events (a name) and progression events (a status and a
// name). Called on the main thread; results are not reported back.
class ProductAnalytics {
public:
    virtual ~ProductAnalytics() = default;

    /// Starts the service; call once before the first event.
    virtual void initialize() = 0;
    /// Reports a design event.
    virtual void designEvent(std::string_view name) = 0;
    /// Reports a progression event; the service knows statuses 1 (start), 2 (complete), 3 (fail).
    virtual void progressionEvent(int status, std::string_view name) = 0;
};

} // namespace engine::services
