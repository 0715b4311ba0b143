/*
 * Remembers the button under a press and, on release, clicks it if the pointer is still over that
 * same button; a press and release within one frame also count.
 */
#include "engine/ui/UiEvents.h"

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

namespace engine {

void UiEvents::processFrame() {
    const Input& input = world().input();
    if (input.pointerPressed())
        pressed_ = buttonAt(input.pointerPosition());
    if (!input.pointerReleased())
        return;
    Button* pressed = pressed_.get();
    // Forgotten before the click runs, so one press gives one click at most.
    pressed_ = nullptr;
    if (pressed && buttonAt(input.pointerPosition()) == pressed)
        pressed->click();
}

} // namespace engine
