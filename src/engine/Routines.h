#pragma once

#include "engine/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class Time;

// The timed routines of a world. A routine runs at once up to its first wait, resumes on a later
// frame when its wait ends, and stops for good when its owner is told to stop.
class Routines {
public:
    explicit Routines(const Time& time) : time_(time) {}

    /// Runs `routine` up to its first wait and keeps it for `owner`.
    void start(Component& owner, Routine routine);
    /// Resumes every routine whose wait has ended, each at most once, and frees the finished ones.
    void resumeDue();
    /// Stops every routine of `owner`; none of them resumes again.
    void stopAllOf(const Component& owner);

private:
    struct Running {
        Component* owner;
        Routine routine;
        double resumeAt = 0.0;
        long suspendedFrame = 0;
        bool stopped = false;
    };

    bool ready(const Running& running) const;
    void resume(Running& running);

    const Time& time_;
    std::vector<std::unique_ptr<Running>> running_;
    Running* resuming_ = nullptr;
};

} // namespace engine
