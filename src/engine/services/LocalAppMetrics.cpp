/*
 * Turns each app-metrics call into one record in the "app_metrics" recorder, written during the
 * call itself with no state kept in between.
 */
#include "engine/services/LocalAppMetrics.h"
#include "engine/services/internal/CallRecorder.h"
#include "engine/services/internal/RevenueRecord.h"

namespace engine::services {

LocalAppMetrics::LocalAppMetrics(const std::filesystem::path& dataDir, ServiceClock clock,
                                 const MainThreadQueue& mainThread, RecordLimits limits)
    : recorder_(std::make_unique<internal::CallRecorder>("app_metrics", dataDir, std::move(clock), mainThread,
                                                         limits)) {}

// Defined here because the header only forward-declares CallRecorder, and unique_ptr needs the
// complete type to delete it.
LocalAppMetrics::~LocalAppMetrics() = default;

void LocalAppMetrics::reportEvent(std::string_view name, std::string_view jsonParameters) {
    // The parameter text goes in as one string and is not parsed here.
    recorder_->record("reportEvent", {{"name", name}, {"parameters", jsonParameters}});
}

void LocalAppMetrics::reportAdRevenue(const AdRevenue& revenue) {
    recorder_->record("reportAdRevenue", internal::revenueRecord(revenue));
}

} // namespace engine::services
