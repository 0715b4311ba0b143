#pragma once

#include "engine/services/EventAnalytics.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"

#include <filesystem>
#include <memory>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// Records event-analytics calls under "event_analytics": "setCollectionEnabled" {enabled},
// "setUserProperty" {name, value}, "logEvent" {name} or {name, parameters: [{name, value}...]}
// with parameters in the order given and numbers kept as integer or floating point.
class LocalEventAnalytics final : public EventAnalytics {
public:
    /// A stand-in recording under `dataDir`.
    LocalEventAnalytics(const std::filesystem::path& dataDir, ServiceClock clock,
                        const MainThreadQueue& mainThread, RecordLimits limits = {});
    ~LocalEventAnalytics() override;

    void setCollectionEnabled(bool enabled) override;
    void setUserProperty(std::string_view name, std::string_view value) override;
    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, const EventParameters& parameters) override;

    /// The calls received so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

private:
    std::unique_ptr<internal::CallRecorder> recorder_;
};

} // namespace engine::services
