#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// Holds its place across scene loads and nothing more; the rewarded ads themselves are the ad
// manager's.
class RewardedAdsController : public engine::Component {
public:
    static inline engine::Ref<RewardedAdsController> Instance;

    void onCreated() override;

    /// Forgets the singleton, as the program starts.
    static void resetStatics();
    static void registerType();
};

} // namespace game
