#pragma once

#include "engine/Input.h"

#include <glm/glm.hpp>
#include <span>

namespace engine {

// Decides the touches of each frame from the live ones a loop has sampled: passes them on, keeps
// a copy, or puts others in their place. A loop asks once per frame the world runs, counting
// from 0, before the frame.
class TouchFeed {
public:
    virtual ~TouchFeed() = default;
    /// The touches frame `frame` runs with, valid until the next call; `live` are those sampled
    /// and `screenSize` the game area's size in pixels this frame.
    virtual std::span<const Touch> frameTouches(long frame, std::span<const Touch> live,
                                                glm::vec2 screenSize) = 0;
};

} // namespace engine
