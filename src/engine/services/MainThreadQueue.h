#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::services {

// Hands work from any thread to the main (engine) thread. Services complete their tasks on their
// own threads; whatever touches game state is posted here and runs when the engine pumps the queue
// once a frame (MainThreadStage, after the frame ticks).
//
// The main thread is the one that constructed the queue until runPending() is first called; from
// then on it is the thread of that first call.
class MainThreadQueue {
public:
    /// Takes the constructing thread as the main thread until runPending() first runs.
    MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Queues `work` to run on the main thread; safe from any thread.
    void post(std::function<void()> work);
    /// Runs, in posting order, the work posted before this call began; work posted meanwhile waits
    /// for the next call. Returns how many ran.
    int runPending();
    /// Whether the calling thread is the main thread.
    bool isMainThread() const;
    /// How much posted work waits to run.
    size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::atomic<std::thread::id> mainThread_;
    std::atomic<bool> pumped_ = false;
};

} // namespace engine::services
