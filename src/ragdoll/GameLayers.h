#pragma once

namespace game::layers {

// The physics layers the game's data uses. The game scene keeps strikers and knocked-out
// characters apart, so that a body already down is not knocked out again.
inline constexpr int standard = 0;
inline constexpr int strikers = 8;
inline constexpr int knockedOut = 17;

} // namespace game::layers
