#pragma once

namespace game {

/// Registers the component types of the analytics dispatcher and the remote configuration.
void registerAnalyticsTypes();

} // namespace game
