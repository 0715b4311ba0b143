#pragma once

#include "engine/services/MainThreadQueue.h"

#include <cassert>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine::services {

enum class TaskStatus { Pending, Completed, Faulted, Cancelled };

// The asynchronous result of a service call. Copies share one state: the service keeps a copy and
// ends it (complete, fault or cancel; only the first ending counts), possibly on its own thread;
// the caller reads it or continues on the main thread. A task the service abandons stays pending.
template <typename T> class Task {
public:
    // What a completed task holds; Task<void> holds nothing.
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Continuation = std::function<void(const Task&)>;

    /// A new pending task.
    Task() : state_(std::make_shared<State>()) {}

    /// The task's current status.
    TaskStatus status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    /// Whether the task has not ended yet.
    bool isPending() const { return status() == TaskStatus::Pending; }
    /// The value of a completed task; asserts it completed.
    const Value& value() const requires(!std::is_void_v<T>) {
        std::lock_guard lock(state_->mutex);
        assert(state_->status == TaskStatus::Completed && "value of a task that did not complete");
        return *state_->value;
    }
    /// The message of a faulted task; empty otherwise.
    std::string error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    /// Ends the task with a value; false if it had already ended.
    bool complete(Value value) requires(!std::is_void_v<T>) {
        return end(TaskStatus::Completed, std::move(value), {});
    }
    /// Ends the task successfully; false if it had already ended.
    bool complete() requires std::is_void_v<T> { return end(TaskStatus::Completed, Value{}, {}); }
    /// Ends the task with an error message; false if it had already ended.
    bool fault(std::string message) { return end(TaskStatus::Faulted, std::nullopt, std::move(message)); }
    /// Ends the task as cancelled; false if it had already ended.
    bool cancel() { return end(TaskStatus::Cancelled, std::nullopt, {}); }

    /// Posts `callback` to `queue` once this task ends (at once if it already has); returns the
    /// continuation's task, which completes after the callback has run on the main thread.
    Task<void> continueOnMainThread(MainThreadQueue& queue, Continuation callback) const {
        Task<void> continuation;
        auto post = [&queue, callback = std::move(callback), continuation](const Task& ended) {
            queue.post([callback, continuation, ended]() mutable {
                callback(ended);
                continuation.complete();
            });
        };
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Pending) {
                state_->onEnd.push_back(std::move(post));
                return continuation;
            }
        }
        post(*this);
        return continuation;
    }

private:
    struct State {
        std::mutex mutex;
        TaskStatus status = TaskStatus::Pending;
        std::optional<Value> value;
        std::string error;
        // Hooks take the task as an argument rather than capturing it, so a task that never ends
        // does not keep itself alive through its own hooks.
        std::vector<Continuation> onEnd;
    };

    bool end(TaskStatus status, std::optional<Value> value, std::string error) {
        std::vector<Continuation> hooks;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Pending)
                return false;
            state_->status = status;
            state_->value = std::move(value);
            state_->error = std::move(error);
            hooks.swap(state_->onEnd);
        }
        for (auto& hook : hooks)
            hook(*this);
        return true;
    }

    std::shared_ptr<State> state_;
};

} // namespace engine::services
