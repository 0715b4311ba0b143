#pragma once

#include "engine/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;
struct ComponentMethod;

// Calls of registered methods by name after a delay of game time. A call never runs in the frame
// that scheduled it, runs whether its object is active or not, and is dropped only when its
// component is destroyed first.
class TimedCalls {
public:
    /// Schedules `method` on `target` at game time `due`; `frame` is the scheduling frame.
    void schedule(Component& target, const ComponentMethod& method, int argument, double due, long frame);
    /// Runs, in order of due time and then of scheduling, every call due by `now` that was
    /// scheduled before frame `frame`.
    void runDue(double now, long frame);
    /// How many calls wait, including those whose component is gone.
    size_t pendingCount() const { return calls_.size(); }

private:
    struct Call {
        Ref<Component> target;
        const ComponentMethod* method;
        int argument;
        double due;
        std::uint64_t sequence;
        long frame;
    };
    static bool later(const Call& a, const Call& b);

    std::vector<Call> calls_; // a min-heap by due time, then sequence
    std::uint64_t nextSequence_ = 0;
};

} // namespace engine
