#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A timed routine: a coroutine that waits across frames. Write it as a member function returning
// Routine and wait with `co_await Routine::seconds(2)`, `co_await Routine::realSeconds(0.25f)`,
// `co_await Routine::answer(task)`, `co_await Routine::until(condition)` or
// `co_await Routine::nextFrame()`; start it with Component::startRoutine. Every wait ends on the
// main thread at step 4 of a frame; none of them blocks a frame.
class Routine {
public:
    struct Seconds {
        float duration;
    };
    struct RealSeconds {
        float duration;
    };
    struct Until {
        std::function<bool()> condition;
    };
    struct NextFrame {};

    /// Waits `duration` seconds of game time.
    static Seconds seconds(float duration) { return {duration}; }
    /// Waits `duration` seconds of real time, whatever the time scale.
    static RealSeconds realSeconds(float duration) { return {duration}; }
    /// Waits until an asynchronous answer (a service task, ended on any thread) has ended; read its
    /// result after the wait. The task is kept alive while the routine waits.
    template <class Task> static Until answer(Task task) {
        return {[task = std::move(task)] { return !task.isPending(); }};
    }
    /// Waits until `condition` holds, testing it once a frame.
    static Until until(std::function<bool()> condition) { return {std::move(condition)}; }
    /// Waits for the next frame.
    static NextFrame nextFrame() { return {}; }

    struct promise_type {
        enum class Wait { None, Seconds, RealSeconds, Until, NextFrame };
        Wait wait = Wait::None;
        float seconds = 0.0f;
        std::function<bool()> condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(Seconds wait) {
            this->wait = Wait::Seconds;
            seconds = wait.duration;
            return {};
        }
        std::suspend_always await_transform(RealSeconds wait) {
            this->wait = Wait::RealSeconds;
            seconds = wait.duration;
            return {};
        }
        std::suspend_always await_transform(Until wait) {
            this->wait = Wait::Until;
            condition = std::move(wait.condition);
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = Wait::NextFrame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    /// Runs the routine up to its next wait or its end.
    void resume() { handle_.resume(); }
    /// Whether the routine has run to its end.
    bool done() const { return !handle_ || handle_.done(); }
    /// What the routine waits for now.
    promise_type& state() const { return handle_.promise(); }
    /// Ends the routine where it waits; it never resumes.
    void stop() { reset(); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

} // namespace engine
