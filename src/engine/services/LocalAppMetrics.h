#pragma once

#include "engine/services/AppMetrics.h"
#include "engine/services/CallRecorder.h"

namespace engine::services {

// Records app-metrics calls under "app_metrics": "reportEvent" {name, parameters} with the
// parameter text as given, and "reportAdRevenue" with the record's fields (AdRevenue::toJson).
class LocalAppMetrics final : public AppMetrics {
public:
    /// A stand-in recording under `dataDir`.
    LocalAppMetrics(const std::filesystem::path& dataDir, CallRecorder::Clock clock,
                    const MainThreadQueue& mainThread, RecordLimits limits = {});

    void reportEvent(std::string_view name, std::string_view jsonParameters) override;
    void reportAdRevenue(const AdRevenue& revenue) override;

    /// The calls received so far.
    const CallRecorder& recorder() const { return recorder_; }

private:
    CallRecorder recorder_;
};

} // namespace engine::services
