#pragma once

#include "engine/FieldCodec.h"
#include "engine/World.h"

#include <vector>

namespace engine {
struct ComponentMethod;
class TemplateLibrary;
} // namespace engine

namespace bench_support {

// The game scene of data/scenes/game.json built directly in code: the same objects in the same
// order, with the same components and field values, set as a hand-written scene setup would.
// Keep it in step with the file; the scene-reload bench checks that both make the same objects.
class GameSceneBuilder {
public:
    /// A builder whose UIManager lists the level templates of `library`, as the scene file does.
    explicit GameSceneBuilder(engine::TemplateLibrary& library);

    /// Creates the scene's objects in a construction of its own.
    void build(engine::World& world) const;

private:
    std::vector<engine::TemplateRef> levels_;
    const engine::ComponentMethod* continueMethod_;
};

} // namespace bench_support
