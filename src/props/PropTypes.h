#pragma once

namespace game {

/// Registers every level-prop component type for the data files.
void registerPropTypes();

} // namespace game
