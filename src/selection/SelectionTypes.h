#pragma once

namespace game {

/// Registers the component types of the mode roster and the gun store.
void registerSelectionTypes();

} // namespace game
