#pragma once

#include "engine/BackgroundWork.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine::services::internal {

// Runs work at a game time, on a worker thread of its own: a stand-in's answers come when their
// latency has passed in game time, so a headless run at full speed sees them after as many
// frames as a windowed one. Without threads (BackgroundWork::BetweenFrames) the work runs when the
// main loop calls answerBetweenFrames() or awaitDue().
//
// Once awaitDue() has been called, the worker runs only the work due by the time of the latest call,
// so a loop that awaits the answers between frames gets them between frames, in the same order on
// every run, and never while a frame is running; answerBetweenFrames() lets it follow the clock again.
class AnswerScheduler {
public:
    // Game time in seconds; called on the worker.
    using Clock = std::function<double()>;

    explicit AnswerScheduler(Clock clock, BackgroundWork work = defaultBackgroundWork);
    /// Stops the worker at once; work not yet due is dropped.
    ~AnswerScheduler();
    AnswerScheduler(const AnswerScheduler&) = delete;
    AnswerScheduler& operator=(const AnswerScheduler&) = delete;

    /// Runs `work` on the worker once `delaySeconds` of game time have passed; a negative delay
    /// means never. Work due at the same time runs in the order it was given.
    void after(double delaySeconds, std::function<void()> work);
    /// Waits until every piece of work due by the clock has run (ten seconds at most, for an answer
    /// that hangs); without a
    /// worker, runs it on the calling thread. From then on the worker waits for the next call.
    void awaitDue();
    /// Without a worker, runs the work due by the clock on the calling thread; with one, lets it
    /// answer on the clock by itself.
    void answerBetweenFrames();

private:
    struct Work {
        double due;
        std::uint64_t sequence;
        std::function<void()> run;
    };
    static bool later(const Work& a, const Work& b);
    std::function<void()> takeFirst();
    static void runSafely(const std::function<void()>& work);
    void runDue();
    void runWorker();

    const Clock clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ran_;
    std::vector<Work> queue_; // a min-heap by due time, then sequence
    std::uint64_t nextSequence_ = 0;
    bool running_ = false; // the worker is running work outside the lock
    bool stopping_ = false;
    std::optional<double> releasedUntil_; // the clock at the latest awaitDue()
    std::thread worker_;
};

} // namespace engine::services::internal
