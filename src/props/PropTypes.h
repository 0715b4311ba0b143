#pragma once

namespace game {

/// Registers the level-prop component types that the hit reactions do not read (those are
/// registered beside the hit resolution's types).
void registerPropTypes();

} // namespace game
