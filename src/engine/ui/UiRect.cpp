/*
 * Lays out UI rectangles in canvas pixels and scales them to the screen. canvasRect() places a
 * rect within placementArea(), which asks the nearest rect above for its own canvasRect(), so a
 * layout is worked out up the hierarchy on each call. The outermost rect is placed in the whole
 * canvas.
 */
#include "engine/ui/UiRect.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

glm::vec2 UiRect::canvasFor(glm::vec2 screenSize) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return canvasSize;
    // The width is fixed and the height only grows. If canvasSize were 1000 x 2000, a 500 x 1200
    // screen would give 1000 x 2400, and a square one would keep 1000 x 2000.
    return {canvasSize.x, std::max(canvasSize.y, canvasSize.x * screenSize.y / screenSize.x)};
}

UiRect::Rect UiRect::safeArea(glm::vec2 screenSize, const ScreenInsets& insets) {
    const glm::vec2 canvas = canvasFor(screenSize);
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return {{0.0f, 0.0f}, canvas};
    const glm::vec2 scale = canvas / screenSize;
    auto inset = [](float value, float side) { return std::clamp(value, 0.0f, side); };
    glm::vec2 low(inset(insets.left, screenSize.x), inset(insets.bottom, screenSize.y));
    glm::vec2 high(inset(insets.right, screenSize.x), inset(insets.top, screenSize.y));
    glm::vec2 min = low * scale, max = canvas - high * scale;
    // Insets that together exceed a side cross over; ordering the corners keeps the size from
    // going negative. On a side of 1000, insets of 700 and 600 give 400 to 700.
    return {glm::min(min, max), glm::max(min, max)};
}

UiRect::Rect UiRect::placementArea() const {
    SceneObject* up = object().parent();
    const UiRect* parentRect = up ? up->findInParents<UiRect>() : nullptr;
    const Input& input = world().input();
    Rect outer = parentRect ? parentRect->canvasRect() : Rect{{0.0f, 0.0f}, canvasFor(input.screenSize())};
    // A rect that stretches along either axis ignores the safe area.
    if (!keepsToSafeArea || stretch != glm::vec2(0.0f))
        return outer;
    const Rect safe = safeArea(input.screenSize(), input.safeInsets());
    glm::vec2 min = glm::max(outer.min, safe.min), max = glm::min(outer.max, safe.max);
    // Where the outer rect and the safe area do not overlap, the area shrinks to zero size instead
    // of turning inside out.
    return {min, glm::max(min, max)};
}

UiRect::Rect UiRect::canvasRect() const {
    const glm::vec2 canvas = canvasFor(world().input().screenSize());
    Rect outer = placementArea();
    // The pose moves the rectangle in canvas pixels, so an animation clip can shake a widget.
    glm::vec2 centre = outer.min + (outer.max - outer.min) * anchor + anchoredPosition +
                       glm::vec2(object().pose.localPosition());
    // Stretch adds a share of what the canvas has beyond canvasSize: with 400 extra pixels of
    // height, a stretch of 0.5 makes the rect 200 taller.
    glm::vec2 half = (size + stretch * (canvas - canvasSize)) * 0.5f;
    return {centre - half, centre + half};
}

UiRect::Rect UiRect::screenRect(glm::vec2 screenSize) const {
    Rect canvas = canvasRect();
    glm::vec2 scale = screenSize / canvasFor(screenSize);
    return {canvas.min * scale, canvas.max * scale};
}

} // namespace engine
