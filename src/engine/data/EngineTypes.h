#pragma once

namespace engine {

/// Registers the engine's own component types (widgets, physics, render, audio, animation and path
/// components) so data files can name them; safe to call more than once.
void registerEngineTypes();

} // namespace engine
