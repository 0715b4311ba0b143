/*
 * Records product-analytics calls under "product_analytics", keeping the keys from construction
 * until initialize reports two of their fields. Events are recorded whether or not initialize came
 * first.
 */
#include "engine/services/LocalProductAnalytics.h"
#include "engine/services/internal/CallRecorder.h"

namespace engine::services {

LocalProductAnalytics::LocalProductAnalytics(DeploymentSettings::ProductAnalyticsKeys keys,
                                             const std::filesystem::path& dataDir, ServiceClock clock,
                                             const MainThreadQueue& mainThread, RecordLimits limits)
    : keys_(std::move(keys)), recorder_(std::make_unique<internal::CallRecorder>(
                                  "product_analytics", dataDir, std::move(clock), mainThread, limits)) {}

// Defined where CallRecorder is complete, as the unique_ptr member requires for deletion.
LocalProductAnalytics::~LocalProductAnalytics() = default;

void LocalProductAnalytics::initialize() {
    // The secret key stays out of the records.
    recorder_->record("initialize", {{"gameKey", keys_.gameKey}, {"build", keys_.build}});
}

void LocalProductAnalytics::designEvent(std::string_view name) {
    recorder_->record("designEvent", {{"name", name}});
}

// The status is recorded as the plain number given, with no range check or translation to a name.
void LocalProductAnalytics::progressionEvent(int status, std::string_view name) {
    recorder_->record("progressionEvent", {{"status", status}, {"name", name}});
}

} // namespace engine::services
