#include "engine/services/internal/AnswerScheduler.h"

#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine::services::internal {

AnswerScheduler::AnswerScheduler(Clock clock, BackgroundWork work) : clock_(std::move(clock)) {
    if (work == BackgroundWork::OwnThreads)
        worker_ = std::thread([this] { runWorker(); });
}

AnswerScheduler::~AnswerScheduler() {
    if (!worker_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool AnswerScheduler::later(const Work& a, const Work& b) {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}

void AnswerScheduler::after(double delaySeconds, std::function<void()> work) {
    if (delaySeconds < 0.0)
        return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({clock_() + delaySeconds, nextSequence_++, std::move(work)});
        std::push_heap(queue_.begin(), queue_.end(), later);
    }
    wake_.notify_all();
}

void AnswerScheduler::runWorker() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        if (releasedUntil_) {
            if (*releasedUntil_ < queue_.front().due) {
                wake_.wait(lock);
                continue;
            }
        } else if (clock_() < queue_.front().due) {
            // The clock is game time, which no event announces: look at it every millisecond.
            wake_.wait_for(lock, std::chrono::milliseconds(1));
            continue;
        }
        auto work = takeFirst();
        running_ = true;
        lock.unlock();
        runSafely(work);
        lock.lock();
        running_ = false;
        ran_.notify_all();
    }
}

// Nothing may leave the worker thread: an escaping exception would end the program.
void AnswerScheduler::runSafely(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Log::fault(std::string("service stand-in: an answer failed: ") + error.what());
    }
}

std::function<void()> AnswerScheduler::takeFirst() {
    std::pop_heap(queue_.begin(), queue_.end(), later);
    auto work = std::move(queue_.back().run);
    queue_.pop_back();
    return work;
}

void AnswerScheduler::runDue() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty() && queue_.front().due <= clock_()) {
        auto work = takeFirst();
        lock.unlock();
        runSafely(work);
        lock.lock();
    }
}

void AnswerScheduler::answerBetweenFrames() {
    if (!worker_.joinable()) {
        runDue();
        return;
    }
    std::lock_guard lock(mutex_);
    if (std::exchange(releasedUntil_, std::nullopt))
        wake_.notify_all();
}

void AnswerScheduler::awaitDue() {
    if (!worker_.joinable()) {
        runDue();
        return;
    }
    std::unique_lock lock(mutex_);
    releasedUntil_ = clock_();
    // The worker waits for the release to reach its first piece of work; most frames release none.
    if (!queue_.empty() && queue_.front().due <= *releasedUntil_)
        wake_.notify_all();
    // However long a loaded machine keeps the worker waiting, the answers due by now come before the
    // next frame, or a replay would see them a frame late; only an answer that hangs is given up on.
    const bool settled = ran_.wait_for(lock, std::chrono::seconds(10), [this] {
        return stopping_ || (!running_ && (queue_.empty() || queue_.front().due > *releasedUntil_));
    });
    if (!settled)
        Log::fault("service stand-in: the answers due by this frame are still running after 10 s; the run "
                   "goes on without them");
}

} // namespace engine::services::internal
