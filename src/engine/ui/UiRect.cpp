#include "engine/ui/UiRect.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

glm::vec2 UiRect::canvasFor(glm::vec2 screenSize) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return canvasSize;
    return {canvasSize.x, std::max(canvasSize.y, canvasSize.x * screenSize.y / screenSize.x)};
}

UiRect::Rect UiRect::canvasRect() const {
    SceneObject* up = object().parent();
    const UiRect* parentRect = up ? up->findInParents<UiRect>() : nullptr;
    const glm::vec2 canvas = canvasFor(world().input().screenSize());
    Rect outer = parentRect ? parentRect->canvasRect() : Rect{{0.0f, 0.0f}, canvas};
    // The pose moves the rectangle in canvas pixels, so an animation clip can shake a widget.
    glm::vec2 centre = outer.min + (outer.max - outer.min) * anchor + anchoredPosition +
                       glm::vec2(object().pose.localPosition());
    glm::vec2 half = (size + stretch * (canvas - canvasSize)) * 0.5f;
    return {centre - half, centre + half};
}

UiRect::Rect UiRect::screenRect(glm::vec2 screenSize) const {
    Rect canvas = canvasRect();
    glm::vec2 scale = screenSize / canvasFor(screenSize);
    return {canvas.min * scale, canvas.max * scale};
}

} // namespace engine
