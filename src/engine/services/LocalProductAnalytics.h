#pragma once

#include "engine/services/DeploymentSettings.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/ProductAnalytics.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/ServiceClock.h"

#include <filesystem>
#include <memory>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// Records product-analytics calls under "product_analytics": "initialize" (with the game key and
// build it would start with), "designEvent" {name}, "progressionEvent" {status, name}.
class LocalProductAnalytics final : public ProductAnalytics {
public:
    /// A stand-in that would start with `keys`, recording under `dataDir`.
    LocalProductAnalytics(DeploymentSettings::ProductAnalyticsKeys keys, const std::filesystem::path& dataDir,
                          ServiceClock clock, const MainThreadQueue& mainThread, RecordLimits limits = {});
    ~LocalProductAnalytics() override;

    void initialize() override;
    void designEvent(std::string_view name) override;
    void progressionEvent(int status, std::string_view name) override;

    /// The calls received so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }

private:
    const DeploymentSettings::ProductAnalyticsKeys keys_;
    std::unique_ptr<internal::CallRecorder> recorder_;
};

} // namespace engine::services
