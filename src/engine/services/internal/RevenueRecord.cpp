/*
 * Flattens an ad revenue report into a JSON object for the call records, with the ad type given
 * through adTypeName().
 */
#include "engine/services/internal/RevenueRecord.h"

namespace engine::services::internal {

nlohmann::json revenueRecord(const AdRevenue& revenue) {
    nlohmann::json record = {
        {"source", revenue.source},     {"amount", revenue.amount},
        {"currency", revenue.currency}, {"network", revenue.network},
        {"adUnit", revenue.adUnit},     {"adType", AdRevenue::adTypeName(revenue.adType)}};
    // Without a placement the key is left out rather than written as null.
    if (revenue.placement)
        record["placement"] = *revenue.placement;
    return record;
}

} // namespace engine::services::internal
