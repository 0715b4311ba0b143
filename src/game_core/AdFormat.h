#pragma once

namespace game {

// The ad format of a revenue report.
enum class AdFormat {
    Banner = 0,
    MREC = 1,
    Interstitial = 2,
    Rewarded = 3,
    AppOpen = 4,
    NativeAd = 5,
    Collapsible = 6,
    RewardedInter = 7,
    None = 8,
    Immersive = 9,
};

} // namespace game
