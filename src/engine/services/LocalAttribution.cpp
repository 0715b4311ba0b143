#include "engine/services/LocalAttribution.h"
#include "engine/services/internal/RevenueRecord.h"

namespace engine::services {

LocalAttribution::LocalAttribution(const std::filesystem::path& dataDir, CallRecorder::Clock clock,
                                   const MainThreadQueue& mainThread, RecordLimits limits)
    : recorder_("attribution", dataDir, std::move(clock), mainThread, limits) {}

void LocalAttribution::trackAdRevenue(const AdRevenue& revenue) {
    recorder_.record("trackAdRevenue", internal::revenueRecord(revenue));
}

} // namespace engine::services
