/*
 * Reduces each frame's touch list to one pointer, comparing its first touch with the held flag the
 * previous call left.
 */
#include "engine/Input.h"

namespace engine {

void Input::setTouches(std::span<const Touch> touches) {
    touches_.assign(touches.begin(), touches.end());
    bool wasHeld = held_;
    pressed_ = released_ = false;
    if (touches_.empty()) {
        held_ = false;
        released_ = wasHeld;
        return;
    }
    const Touch& primary = touches_.front();
    pointerPosition_ = primary.position;
    bool ended = primary.phase == TouchPhase::Ended || primary.phase == TouchPhase::Cancelled;
    pressed_ = primary.phase == TouchPhase::Began;
    // A touch first seen already ended was never held, so it reports no release.
    released_ = ended && wasHeld;
    held_ = !ended;
}

} // namespace engine
