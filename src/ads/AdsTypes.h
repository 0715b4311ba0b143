#pragma once

namespace game {

/// Registers the component types of the ad manager, the second network, rewarded ads and banners.
void registerAdsTypes();

} // namespace game
