/*
 * Keeps the open cards in a list ordered by opening, each paired with its close callback, under
 * one mutex. A card leaves the list either through close(), which drops the callback, or through
 * pressClose(), which runs it.
 */
#include "engine/services/ServiceOverlay.h"

#include <algorithm>

namespace engine::services {

std::uint64_t ServiceOverlay::open(Kind kind, std::string title, std::function<void()> onClosePressed) {
    std::lock_guard lock(mutex_);
    // Ids count up from 1 and are not reused, so a stale id cannot hit a newer card.
    const std::uint64_t id = nextId_++;
    entries_.push_back({{id, kind, std::move(title), {}}, std::move(onClosePressed)});
    return id;
}

void ServiceOverlay::close(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& entry) { return entry.card.id == id; });
}

void ServiceOverlay::namePlacement(std::string_view placement) {
    std::lock_guard lock(mutex_);
    // New cards are appended, so searching from the back finds the newest full-screen card even
    // when a banner opened after it.
    const auto newest = std::find_if(entries_.rbegin(), entries_.rend(),
                                     [](const Entry& entry) { return entry.card.kind == Kind::FullScreen; });
    if (newest != entries_.rend())
        newest->card.placement = placement;
}

// The callback runs outside the lock: it may open or close cards itself.
bool ServiceOverlay::pressClose(std::uint64_t id) {
    std::function<void()> onClosePressed;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [id](const Entry& entry) { return entry.card.id == id; });
        if (found == entries_.end())
            return false;
        // Taking the callback and erasing the card under one lock means a second press finds
        // nothing and cannot run it again.
        onClosePressed = std::move(found->onClosePressed);
        entries_.erase(found);
    }
    if (onClosePressed)
        onClosePressed();
    return true;
}

std::vector<ServiceOverlay::Card> ServiceOverlay::cards() const {
    std::lock_guard lock(mutex_);
    std::vector<Card> open;
    open.reserve(entries_.size());
    for (const Entry& entry : entries_)
        open.push_back(entry.card);
    return open;
}

} // namespace engine::services
