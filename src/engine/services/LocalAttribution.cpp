/*
 * Passes each ad revenue report to the "attribution" recorder, with its fields built by the shared
 * revenueRecord helper.
 */
#include "engine/services/LocalAttribution.h"
#include "engine/services/internal/CallRecorder.h"
#include "engine/services/internal/RevenueRecord.h"

namespace engine::services {

LocalAttribution::LocalAttribution(const std::filesystem::path& dataDir, ServiceClock clock,
                                   const MainThreadQueue& mainThread, RecordLimits limits)
    : recorder_(std::make_unique<internal::CallRecorder>("attribution", dataDir, std::move(clock), mainThread,
                                                         limits)) {}

// Must stay in this source file, since deleting the recorder needs the full CallRecorder type that
// the header leaves incomplete.
LocalAttribution::~LocalAttribution() = default;

void LocalAttribution::trackAdRevenue(const AdRevenue& revenue) {
    recorder_->record("trackAdRevenue", internal::revenueRecord(revenue));
}

} // namespace engine::services
