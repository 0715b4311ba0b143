/*
 * Drops presses on a bar, so their later moves find no contact.
 */
#include "desktop/PointerRouter.h"

namespace desktop {

void PointerRouter::press(int fingerId, glm::vec2 gamePoint) {
    if (letterbox_.contains(gamePoint))
        input_.press(fingerId, gamePoint);
}

} // namespace desktop
