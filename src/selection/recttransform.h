#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class UiRect;
} // namespace engine

namespace game {

class PlayerController;

// The 2D touch marker: follows the first touch while one is down and its controller plays.
// The canvases are screen overlays, so the touch maps into the canvas without a camera.
//
//   onFrameTick  moves the marker sprite under the first touch that is down.
class recttransform : public engine::Component {
public:
    engine::Ref<engine::UiRect> rectTransform;
    engine::Ref<engine::UiRect> canvas;
    engine::Ref<PlayerController> _controller;

    void onFrameTick() override;

    static void registerType();
};

} // namespace game
