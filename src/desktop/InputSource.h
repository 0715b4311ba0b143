#pragma once

#include "engine/Input.h"

#include <glm/glm.hpp>
#include <vector>

namespace desktop {

// Gathers the window's pointer events between frames into each frame's touches. The mouse is
// finger 0 and each touch-screen finger keeps its own id. Positions are drawable pixels with the
// origin at the bottom left. Touches are listed in the order they went down, so the primary
// pointer is the oldest contact.
class InputSource {
public:
    /// A contact went down.
    void press(int fingerId, glm::vec2 position);
    /// A contact that is down moved; ignored for one that is not down.
    void move(int fingerId, glm::vec2 position);
    /// A contact came up; ignored for one that is not down.
    void release(int fingerId, glm::vec2 position);
    /// Every contact is lost, as when the window loses focus.
    void cancelAll();

    /// The touches of the frame since the last call. A contact pressed and released between two
    /// frames still shows as Began, and its Ended comes with the next frame. Valid until the next call.
    const std::vector<engine::Touch>& frameTouches();

private:
    struct Contact {
        int fingerId;
        glm::vec2 position;
        bool reportedDown = false;
        bool moved = false;
        bool up = false;
        bool cancelled = false;
        bool finished = false;
    };

    Contact* find(int fingerId);
    static engine::TouchPhase phaseOf(const Contact& contact);

    std::vector<Contact> contacts_;
    std::vector<engine::Touch> frame_; // kept, so that a frame's touches need no new memory
};

} // namespace desktop
