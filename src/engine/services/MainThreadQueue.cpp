/*
 * Collects functions under a mutex and runs them in batches on one thread.
 */
#include "engine/services/MainThreadQueue.h"

#include <cassert>

namespace engine::services {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> work) {
    assert(work && "posted an empty function");
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

int MainThreadQueue::runPending() {
    // exchange() returns false to the first call alone, so later calls cannot rebind the main
    // thread.
    if (!pumped_.exchange(true))
        mainThread_ = std::this_thread::get_id();
    assert(isMainThread() && "runPending called off the main thread");

    std::vector<std::function<void()>> batch;
    {
        // Swapping the batch out releases the mutex before the work runs, so work may itself call
        // post() without deadlocking.
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& work : batch)
        work();
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::isMainThread() const {
    return mainThread_ == std::this_thread::get_id();
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

} // namespace engine::services
