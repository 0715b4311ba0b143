/*
 * Tracks pooled instances: instances_ owns each record from add until forget or clear, while
 * waiting_ points at those out of play. putBack and take move a record in and out of waiting_ and
 * adjust waitingObjects_ to match.
 */
#include "engine/InstancePool.h"

#include "engine/SceneObject.h"

#include <algorithm>
#include <cassert>

namespace engine {

bool InstancePool::keeps(const Template& source) const {
    return std::find(kept_.begin(), kept_.end(), &source) != kept_.end();
}

void InstancePool::keep(const Template& source) {
    if (!keeps(source))
        kept_.push_back(&source);
}

PooledInstance& InstancePool::add(const Template& source, std::vector<SceneObject*> slots) {
    // Allocated separately, so the returned reference survives instances_ growing.
    auto instance = std::make_unique<PooledInstance>();
    instance->source = &source;
    instance->slots = std::move(slots);
    instance->waiting.reserve(instance->slots.size());
    instances_.push_back(std::move(instance));
    return *instances_.back();
}

PooledInstance* InstancePool::take(const Template& source) {
    for (size_t i = waiting_.size(); i-- > 0;)
        if (waiting_[i]->source == &source) {
            PooledInstance* found = waiting_[i];
            waiting_.erase(waiting_.begin() + std::ptrdiff_t(i));
            // Subtracts what putBack added, so slots must keep its length while the instance
            // waits.
            waitingObjects_ -= found->slots.size();
            return found;
        }
    return nullptr;
}

void InstancePool::putBack(PooledInstance& instance) {
    assert(!instance.waiting.empty() && "an instance waits with its objects");
    waiting_.push_back(&instance);
    waitingObjects_ += instance.slots.size();
}

void InstancePool::forget(const PooledInstance& instance) {
    // Only instances_ is pruned below; a record still in waiting_ would leave a dangling pointer
    // there.
    assert(instance.waiting.empty() && "only an instance in play is destroyed");
    std::erase_if(instances_, [&](const auto& candidate) { return candidate.get() == &instance; });
}

void InstancePool::clear() {
    waiting_.clear();
    waitingObjects_ = 0;
    instances_.clear();
    kept_.clear();
}

} // namespace engine
