#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

// What the outside services show over the game right now: full-screen ads, the banner strip, the
// medium rectangle and the review dialog. The services open and close cards; the window draws
// them and passes presses of a card's close button back. Thread-safe: the second ad network
// opens its cards from its own thread.
class ServiceOverlay {
public:
    enum class Kind { FullScreen, Banner, MediumRectangle, Review };
    struct Card {
        std::uint64_t id = 0;
        Kind kind = Kind::FullScreen;
        std::string title;     // the format, as the player should read it
        std::string placement; // where the game asked for it; empty when it did not say
    };

    /// Whether the window draws the cards (a deployment setting); they exist either way.
    explicit ServiceOverlay(bool drawn = true) : drawn_(drawn) {}
    ServiceOverlay(const ServiceOverlay&) = delete;
    ServiceOverlay& operator=(const ServiceOverlay&) = delete;

    /// Opens a card; `onClosePressed` runs, once, when the player presses its close button.
    std::uint64_t open(Kind kind, std::string title, std::function<void()> onClosePressed = {});
    /// Closes a card without calling it back; closing a card that is gone does nothing.
    void close(std::uint64_t id);
    /// Names the placement of the newest full-screen card, which the service that opened it was not told.
    void namePlacement(std::string_view placement);
    /// The player pressed the close button of card `id`: it closes and its service hears of it.
    /// False when the card was already gone.
    bool pressClose(std::uint64_t id);
    /// The cards open now, oldest first.
    std::vector<Card> cards() const;
    /// Calls `visit` with each card open now, oldest first, without copying them, for the window's
    /// frame. It runs under the overlay's lock, so `visit` must not open or close cards.
    template <class Visit> void forEachCard(Visit visit) const {
        std::lock_guard lock(mutex_);
        for (const Entry& entry : entries_)
            visit(entry.card);
    }
    /// Whether the window draws the cards.
    bool drawn() const { return drawn_; }

private:
    struct Entry {
        Card card;
        std::function<void()> onClosePressed;
    };

    const bool drawn_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

} // namespace engine::services
