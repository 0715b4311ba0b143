#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class LineRenderer;
} // namespace engine

namespace game {

// Keeps a two-point line between StartPos and EndPos, after everything moved in the frame: the
// web strand or rope from the hand to what it holds.
class LineRenderPointFollow : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::SceneObject> StartPos;
    engine::Ref<engine::SceneObject> EndPos;

    void onLateFrameTick() override;

    static void registerType();
};

} // namespace game
