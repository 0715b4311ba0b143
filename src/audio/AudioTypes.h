#pragma once

namespace game {

/// Registers the component types of the sound manager, sound components and vibration.
void registerAudioTypes();

} // namespace game
