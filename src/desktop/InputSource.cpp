/*
 * Turns the contact events that arrive between frames into one touch with a phase for each contact
 * and frame. The event methods only update the stored contacts; frameTouches() reports them,
 * clears their movement and drops the finished ones, so it should be called once a frame.
 */
#include "desktop/InputSource.h"

#include <algorithm>

namespace desktop {

void InputSource::press(int fingerId, glm::vec2 position) {
    // A contact that went down again before its release was reported starts over.
    std::erase_if(contacts_, [fingerId](const Contact& contact) { return contact.fingerId == fingerId; });
    contacts_.push_back({fingerId, position});
}

void InputSource::move(int fingerId, glm::vec2 position) {
    if (Contact* contact = find(fingerId); contact && !contact->up) {
        // Stays set until the next report, even if the contact returns to where it was.
        contact->moved = contact->moved || contact->position != position;
        contact->position = position;
    }
}

void InputSource::release(int fingerId, glm::vec2 position) {
    if (Contact* contact = find(fingerId); contact && !contact->up) {
        contact->position = position;
        contact->up = true;
    }
}

void InputSource::cancelAll() {
    // Contacts already released keep their normal end.
    for (Contact& contact : contacts_)
        if (!contact.up)
            contact.up = contact.cancelled = true;
}

const std::vector<engine::Touch>& InputSource::frameTouches() {
    frame_.clear();
    for (Contact& contact : contacts_) {
        engine::TouchPhase phase = phaseOf(contact);
        frame_.push_back({contact.fingerId, contact.position, phase});
        // Follows the reported phase, not `up`: a tap pressed and released between two frames
        // reports Began now and Ended next frame.
        contact.finished = phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled;
        contact.reportedDown = true;
        contact.moved = false;
    }
    std::erase_if(contacts_, [](const Contact& contact) { return contact.finished; });
    return frame_;
}

InputSource::Contact* InputSource::find(int fingerId) {
    auto found = std::find_if(contacts_.begin(), contacts_.end(),
                              [fingerId](const Contact& c) { return c.fingerId == fingerId; });
    return found == contacts_.end() ? nullptr : &*found;
}

engine::TouchPhase InputSource::phaseOf(const Contact& contact) {
    // Tested first so that no contact ends before it has begun.
    if (!contact.reportedDown)
        return engine::TouchPhase::Began;
    if (contact.up)
        return contact.cancelled ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended;
    return contact.moved ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary;
}

} // namespace desktop
