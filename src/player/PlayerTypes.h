#pragma once

namespace game {

/// Registers the component types of the player controllers, throwers, projectiles, web shooter and rope.
void registerPlayerTypes();

} // namespace game
