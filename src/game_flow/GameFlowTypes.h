#pragma once

namespace game {

/// Registers the level flow's component types and the resets of the shared static state.
void registerGameFlowTypes();

} // namespace game
