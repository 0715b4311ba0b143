#pragma once

namespace app {

/// Registers every component type of the game, and the engine's own, with the type registry.
/// Safe to call more than once.
void registerGameTypes();

} // namespace app
