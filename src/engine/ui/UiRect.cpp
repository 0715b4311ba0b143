#include "engine/ui/UiRect.h"

#include "engine/SceneObject.h"

namespace engine {

UiRect::Rect UiRect::canvasRect() const {
    SceneObject* up = object().parent();
    const UiRect* parentRect = up ? up->findInParents<UiRect>() : nullptr;
    Rect outer = parentRect ? parentRect->canvasRect() : Rect{{0.0f, 0.0f}, canvasSize};
    // The pose moves the rectangle in canvas pixels, so an animation clip can shake a widget.
    glm::vec2 centre = outer.min + (outer.max - outer.min) * anchor + anchoredPosition +
                       glm::vec2(object().pose.localPosition());
    return {centre - size * 0.5f, centre + size * 0.5f};
}

UiRect::Rect UiRect::screenRect(glm::vec2 screenSize) const {
    Rect canvas = canvasRect();
    glm::vec2 scale = screenSize / canvasSize;
    return {canvas.min * scale, canvas.max * scale};
}

} // namespace engine
