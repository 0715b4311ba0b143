#pragma once

namespace game {

/// Registers the component types of the level props and the mesh deformation.
void registerPropTypes();

} // namespace game
