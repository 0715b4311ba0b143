#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast notification without arguments: a list of subscriber callbacks.
class Notification {
public:
    using Subscription = int;

    /// Adds a subscriber; the returned id removes it again.
    Subscription subscribe(std::function<void()> callback) {
        subscribers_.push_back({nextId_, std::move(callback)});
        return nextId_++;
    }
    /// Removes the subscriber `id`; unknown ids are ignored.
    void unsubscribe(Subscription id) {
        std::erase_if(subscribers_, [id](const auto& subscriber) { return subscriber.first == id; });
    }
    /// Whether anyone listens.
    bool hasSubscribers() const { return !subscribers_.empty(); }
    /// Calls every subscriber in subscription order; a callback may unsubscribe.
    void notify() const {
        auto subscribers = subscribers_;
        for (const auto& subscriber : subscribers)
            subscriber.second();
    }

private:
    std::vector<std::pair<Subscription, std::function<void()>>> subscribers_;
    Subscription nextId_ = 1;
};

} // namespace engine
