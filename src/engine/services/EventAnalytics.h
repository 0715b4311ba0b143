#pragma once

#include "engine/services/EventParameter.h"

#include <string_view>

namespace engine::services {

// The event-analytics service: named events with optional parameters, user properties and a
// collection switch. Called on the main thread; results are not reported back.
class EventAnalytics {
public:
    virtual ~EventAnalytics() = default;

    /// Switches collection of events on or off.
    virtual void setCollectionEnabled(bool enabled) = 0;
    /// Sets a user property that later events carry.
    virtual void setUserProperty(std::string_view name, std::string_view value) = 0;
    /// Logs an event without parameters.
    virtual void logEvent(std::string_view name) = 0;
    /// Logs an event with parameters, kept in the given order.
    virtual void logEvent(std::string_view name, const EventParameters& parameters) = 0;
};

} // namespace engine::services
