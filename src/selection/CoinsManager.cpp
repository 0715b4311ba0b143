/*
 * Shows the stored kill count as text and refreshes it on each UpdateRagdolls event while active.
 */
#include "selection/CoinsManager.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game_core/GlobalThread.h"

#include <string>

namespace game {

void CoinsManager::onActivated() {
    // Refreshes at once, since kills counted while this was inactive reached no subscription of
    // its own.
    RefereshValues();
    subscription_ = GlobalThread::UpdateRagdolls.subscribe([self = engine::Ref<CoinsManager>(this)] {
        if (self)
            self->RefereshValues();
    });
}

void CoinsManager::onDeactivated() {
    // Uses the handle saved on activation, so reactivating does not pile up subscriptions.
    GlobalThread::UpdateRagdolls.unsubscribe(subscription_);
}

void CoinsManager::RefereshValues() {
    if (gems)
        gems->text = std::to_string(GlobalThread::KilledRagDolls());
}

void CoinsManager::registerType() {
    engine::TypeRegistry::instance()
        .add<CoinsManager>("CoinsManager")
        .ENGINE_FIELD(gems)
        .method("RefereshValues", &CoinsManager::RefereshValues);
}

} // namespace game
