#pragma once

#include "engine/Component.h"
#include "engine/Notification.h"
#include "engine/Ref.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

// The knock-out counter widget: shows the stored count and follows every write of it while
// active.
//
//   onActivated    shows the count and subscribes to GlobalThread::UpdateRagdolls;
//   onDeactivated  unsubscribes.
class CoinsManager : public engine::Component {
public:
    engine::Ref<engine::Text> gems;

    void onActivated() override;
    void onDeactivated() override;

    /// Writes the stored count into `gems`.
    void RefereshValues();

    static void registerType();

private:
    engine::Notification::Subscription subscription_ = 0;
};

} // namespace game
