#pragma once

#include "engine/services/AdRevenue.h"

#include <nlohmann/json.hpp>

namespace engine::services::internal {

/// Every field of `revenue` by name, for call records.
nlohmann::json revenueRecord(const AdRevenue& revenue);

} // namespace engine::services::internal
