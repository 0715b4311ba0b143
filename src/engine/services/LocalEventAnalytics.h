#pragma once

#include "engine/services/CallRecorder.h"
#include "engine/services/EventAnalytics.h"

namespace engine::services {

// Records event-analytics calls under "event_analytics": "setCollectionEnabled" {enabled},
// "setUserProperty" {name, value}, "logEvent" {name} or {name, parameters: [{name, value}...]}
// with parameters in the order given and numbers kept as integer or floating point.
class LocalEventAnalytics final : public EventAnalytics {
public:
    /// A stand-in recording under `dataDir`.
    LocalEventAnalytics(const std::filesystem::path& dataDir, CallRecorder::Clock clock,
                        const MainThreadQueue& mainThread, RecordLimits limits = {});

    void setCollectionEnabled(bool enabled) override;
    void setUserProperty(std::string_view name, std::string_view value) override;
    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, const EventParameters& parameters) override;

    /// The calls received so far.
    const CallRecorder& recorder() const { return recorder_; }

private:
    CallRecorder recorder_;
};

} // namespace engine::services
