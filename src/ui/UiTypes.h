#pragma once

namespace game {

/// Registers the component types of the menus, panels and the rating prompt.
void registerUiTypes();

} // namespace game
