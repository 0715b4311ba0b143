#pragma once

#include "engine/services/CallRecorder.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/ProductAnalytics.h"

namespace engine::services {

// Records product-analytics calls under "product_analytics": "initialize" (with the game key and
// build it would start with), "designEvent" {name}, "progressionEvent" {status, name}.
class LocalProductAnalytics final : public ProductAnalytics {
public:
    /// A stand-in that would start with `keys`, recording under `dataDir`.
    LocalProductAnalytics(DeploymentSettings::ProductAnalyticsKeys keys, const std::filesystem::path& dataDir,
                          CallRecorder::Clock clock, const MainThreadQueue& mainThread,
                          RecordLimits limits = {});

    void initialize() override;
    void designEvent(std::string_view name) override;
    void progressionEvent(int status, std::string_view name) override;

    /// The calls received so far.
    const CallRecorder& recorder() const { return recorder_; }

private:
    const DeploymentSettings::ProductAnalyticsKeys keys_;
    CallRecorder recorder_;
};

} // namespace engine::services
