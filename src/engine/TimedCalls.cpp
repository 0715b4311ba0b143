#include "engine/TimedCalls.h"

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

#include <algorithm>

namespace engine {

bool TimedCalls::later(const Call& a, const Call& b) {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}

void TimedCalls::schedule(Component& target, const ComponentMethod& method, int argument, double due,
                          long frame) {
    calls_.push_back({Ref<Component>(&target), &method, argument, due, nextSequence_++, frame});
    std::push_heap(calls_.begin(), calls_.end(), later);
}

void TimedCalls::runDue(double now, long frame) {
    // Calls scheduled this frame sit behind every earlier due call, so the first one ends the run.
    while (!calls_.empty() && calls_.front().due <= now && calls_.front().frame < frame) {
        std::pop_heap(calls_.begin(), calls_.end(), later);
        Call call = std::move(calls_.back());
        calls_.pop_back();
        if (Component* target = call.target.get())
            call.method->call(*target, call.argument);
    }
}

} // namespace engine
