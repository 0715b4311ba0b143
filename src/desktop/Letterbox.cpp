/*
 * Fits the portrait game area into the drawable once, in the constructor, then converts window
 * points and insets with that result. Window and drawable sizes are raised to at least 1, so no
 * scale divides by zero. A point on a bar comes out negative or beyond the area's size, which is
 * what contains tests and clamp pulls back to the edge.
 */
#include "desktop/Letterbox.h"

#include <algorithm>

namespace desktop {
namespace {

glm::ivec2 atLeastOne(glm::ivec2 size) {
    return glm::max(size, glm::ivec2(1));
}

} // namespace

Letterbox::Letterbox(glm::ivec2 windowSize, glm::ivec2 drawableSize)
    : windowSize_(atLeastOne(windowSize)), drawableSize_(atLeastOne(drawableSize)) {
    // Integer comparisons, so a window of exactly 9:16 or 9:21 gets no bar from rounding.
    glm::ivec2 size = drawableSize_;
    // Too wide cuts the width, too tall cuts the height. A 1000x1000 drawable gives 16000 > 9000,
    // so the width becomes (9000 + 8) / 16 = 563; adding half the divisor rounds to the nearest
    // pixel.
    if (static_cast<long>(size.x) * aspectHeight > static_cast<long>(size.y) * aspectWidth)
        size.x = std::max(1, (size.y * aspectWidth + aspectHeight / 2) / aspectHeight);
    else if (static_cast<long>(size.x) * tallestAspectHeight < static_cast<long>(size.y) * aspectWidth)
        size.y = std::max(1, (size.x * tallestAspectHeight + aspectWidth / 2) / aspectWidth);
    // Halving in integers gives an odd spare pixel to the right or top bar: 437 spare columns put
    // the origin at 218.
    area_ = {(drawableSize_ - size) / 2, size};
}

glm::vec2 Letterbox::fromWindow(glm::vec2 windowPoint) const {
    glm::vec2 scale = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
    glm::vec2 drawablePoint(windowPoint.x * scale.x,
                            (static_cast<float>(windowSize_.y) - windowPoint.y) * scale.y);
    return drawablePoint - glm::vec2(area_.origin);
}

glm::vec2 Letterbox::fromWindowFraction(glm::vec2 fraction) const {
    return fromWindow(fraction * glm::vec2(windowSize_));
}

bool Letterbox::contains(glm::vec2 gamePoint) const {
    return gamePoint.x >= 0.0f && gamePoint.y >= 0.0f && gamePoint.x <= static_cast<float>(area_.size.x) &&
           gamePoint.y <= static_cast<float>(area_.size.y);
}

glm::vec2 Letterbox::clamp(glm::vec2 gamePoint) const {
    return glm::clamp(gamePoint, glm::vec2(0.0f), glm::vec2(area_.size));
}

engine::ScreenInsets Letterbox::insetsOf(const engine::ScreenInsets& window) const {
    const glm::vec2 scale = glm::vec2(drawableSize_) / glm::max(glm::vec2(windowSize_), glm::vec2(1.0f));
    const glm::vec2 low(area_.origin), high(drawableSize_ - area_.origin - area_.size);
    auto beyondBar = [](float inset, float pixelsPerUnit, float bar) {
        // At 2 pixels per unit, a 50-unit inset over a 60-pixel bar leaves 40; a bar wider than
        // the inset leaves 0.
        return std::max(0.0f, inset * pixelsPerUnit - bar);
    };
    return {beyondBar(window.left, scale.x, low.x), beyondBar(window.top, scale.y, high.y),
            beyondBar(window.right, scale.x, high.x), beyondBar(window.bottom, scale.y, low.y)};
}

} // namespace desktop
