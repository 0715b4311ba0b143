/*
 * Places a marker under the touch by scaling the screen position to canvas units and then
 * measuring it from the marker's anchor point.
 */
#include "selection/recttransform.h"

#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "player/PlayerController.h"

namespace game {
namespace {

// Ended and cancelled touches do not count, so the marker rests where it was once the last finger
// lifts.
bool anyDown(const engine::Input& input) {
    for (int i = 0; i < input.touchCount(); ++i) {
        engine::TouchPhase phase = input.touch(i).phase;
        if (phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Cancelled)
            return true;
    }
    return false;
}

} // namespace

void recttransform::onFrameTick() {
    const engine::Input& input = world().input();
    if (!_controller || _controller->IsGameOver || !rectTransform || !canvas || !anyDown(input))
        return;
    // On a screen 1440 wide with a canvas 1080 wide, a touch at x 720 becomes 540.
    glm::vec2 onCanvas =
        input.touch(0).position * (engine::UiRect::canvasFor(input.screenSize()) / input.screenSize());
    engine::UiRect::Rect area = canvas->canvasRect();
    // For a canvas from 0 to 1080 and an anchor of 0.5, the anchor lies at 540, so a touch at 640
    // gives 100.
    rectTransform->anchoredPosition = onCanvas - (area.min + (area.max - area.min) * rectTransform->anchor);
}

void recttransform::registerType() {
    engine::TypeRegistry::instance()
        .add<recttransform>("recttransform")
        .ENGINE_FIELD(rectTransform)
        .ENGINE_FIELD(canvas)
        .ENGINE_FIELD(_controller);
}

} // namespace game
