#pragma once

namespace engine {

/// Registers the engine's own component types (the UI widgets) so data files can name them; safe
/// to call more than once.
void registerEngineTypes();

} // namespace engine
