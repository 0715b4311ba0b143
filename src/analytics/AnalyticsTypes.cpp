/*
 * Calls the two analytics registrations together, the manager's first and then firebasecall's.
 */
#include "analytics/AnalyticsTypes.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"

namespace game {

void registerAnalyticsTypes() {
    AnalyticsManager::registerType();
    firebasecall::registerType();
}

} // namespace game
