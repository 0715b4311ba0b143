#pragma once

#include "engine/services/AppMetrics.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"

#include <filesystem>
#include <memory>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// Records app-metrics calls under "app_metrics": "reportEvent" {name, parameters} with the
// parameter text as given, and "reportAdRevenue" with the record's fields (AdRevenue::toJson).
class LocalAppMetrics final : public AppMetrics {
public:
    /// A stand-in recording under `dataDir`.
    LocalAppMetrics(const std::filesystem::path& dataDir, ServiceClock clock,
                    const MainThreadQueue& mainThread, RecordLimits limits = {});
    ~LocalAppMetrics() override;

    void reportEvent(std::string_view name, std::string_view jsonParameters) override;
    void reportAdRevenue(const AdRevenue& revenue) override;

    /// The calls received so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

private:
    std::unique_ptr<internal::CallRecorder> recorder_;
};

} // namespace engine::services
