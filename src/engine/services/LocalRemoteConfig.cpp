/*
 * Answers remote-configuration calls from scripted behaviour and a local JSON file. Each request
 * is recorded at once, and its outcome is queued on answers_, which runs it after the configured
 * latency to complete, fault or cancel the task. Values pass through stages: a successful fetch
 * replaces fetched_, activate() copies that into active_, and reads look in active_ first and
 * defaults_ second. A fetch alone therefore changes nothing that number() or boolean() returns.
 * mutex_ guards these stores and info_, and is released before anything is recorded or a task is
 * ended.
 */
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/internal/CallRecorder.h"
#include "engine/services/internal/RemoteValuesFile.h"

#include "engine/Log.h"
#include "engine/internal/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::services {
namespace {

using nlohmann::json;
using std::chrono::system_clock;

long long millisecondsSinceEpoch(system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// The text has to be one finite number from its first character to its last. "2.5" gives 2.5,
// while "2.5x" stops before the end and an empty text fails to parse, so both give nullopt.
// from_chars skips no leading space and takes no plus sign, so " 3" and "+3" are refused too.
std::optional<double> parseWholeNumber(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A text default of "inf" or "nan" would poison every sum and conversion that reads it.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Each alternative keeps its own JSON type, so a text default "1" is recorded as a string and not
// as the number 1.
json toJson(const RemoteDefault& value) {
    return std::visit([](const auto& scalar) { return json(scalar); }, value);
}

json toJson(const FetchInfo& info) {
    return {{"lastFetchStatus", fetchStatusName(info.lastFetchStatus)},
            {"failureReason", fetchFailureReasonName(info.failureReason)},
            {"throttledUntil", millisecondsSinceEpoch(info.throttledUntil)},
            {"lastFetchTime", millisecondsSinceEpoch(info.lastFetchTime)}};
}

} // namespace

// remoteFile_ asks behaviour_ for its path, so behaviour_ must stay declared before it in the
// class: members are built in declaration order, whatever the order written here.
LocalRemoteConfig::LocalRemoteConfig(RemoteConfigBehaviour behaviour, const std::filesystem::path& dataDir,
                                     ServiceClock clock, const MainThreadQueue& mainThread,
                                     BackgroundWork work, RecordLimits limits)
    : behaviour_(std::move(behaviour)), remoteFile_(behaviour_.resolvedFile(dataDir)),
      recorder_(
          std::make_unique<internal::CallRecorder>("remote_config", dataDir, clock, mainThread, limits)),
      answers_(clock, work) {}

// Defined here because the header only forward-declares CallRecorder, and destroying the
// unique_ptr needs the complete type.
LocalRemoteConfig::~LocalRemoteConfig() = default;

Task<DependencyStatus> LocalRemoteConfig::checkAndFixDependencies() {
    recorder_->record("checkDependencies");
    Task<DependencyStatus> task;
    // The lambda ends its own copy of the task while the caller holds another, so copies of a Task
    // have to share one state.
    answerAfter(behaviour_.latencyMs.dependencies, [this, task]() mutable {
        const DependencyStatus status = behaviour_.dependencyStatus;
        recorder_->record("dependencyResult",
                          {{"status", dependencyStatusName(status)}, {"code", static_cast<int>(status)}});
        task.complete(status);
    });
    return task;
}

Task<void> LocalRemoteConfig::setDefaults(const RemoteDefaults& defaults) {
    // Starting from an object makes an empty set of defaults record as {} and not as null.
    json recorded = json::object();
    for (const auto& [key, value] : defaults)
        recorded[key] = toJson(value);
    recorder_->record("setDefaults", {{"defaults", std::move(recorded)}});

    Task<void> task;
    // The defaults are copied into the lambda because the caller's map may be gone when the answer
    // runs. Until then reads still see the earlier defaults.
    answerAfter(behaviour_.latencyMs.defaults, [this, task, defaults]() mutable {
        {
            std::lock_guard lock(mutex_);
            // The map is replaced whole, not merged: a key absent from the new defaults loses its
            // old one.
            defaults_ = defaults;
        }
        recorder_->record("setDefaultsResult");
        task.complete();
    });
    return task;
}

Task<void> LocalRemoteConfig::fetch(int cacheExpirationSeconds) {
    // The stand-in keeps no cache: every fetch goes to the remote file.
    recorder_->record("fetch", {{"cacheExpiration", cacheExpirationSeconds}});
    // Only a scripted Pending outcome changes info_ at the call itself. For the others info() goes
    // on reporting the earlier state while the fetch is under way.
    if (behaviour_.fetchOutcome == RemoteConfigBehaviour::FetchOutcome::Pending) {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = FetchStatus::Pending;
        info_.failureReason = FetchFailureReason::None;
    }
    Task<void> task;
    answerAfter(behaviour_.latencyMs.fetch, [this, task]() mutable { finishFetch(task); });
    return task;
}

void LocalRemoteConfig::finishFetch(Task<void> task) {
    using Outcome = RemoteConfigBehaviour::FetchOutcome;
    switch (behaviour_.fetchOutcome) {
    case Outcome::Success:
        fetchRemoteFile(task);
        break;
    case Outcome::Fail:
        failFetch(task, FetchFailureReason::Error, "fetch failed");
        break;
    case Outcome::Throttle:
        failFetch(task, FetchFailureReason::Throttled, "fetch throttled");
        break;
    case Outcome::Invalid:
        failFetch(task, FetchFailureReason::Invalid, "fetch invalid");
        break;
    // The task completes without a fault although the status stays Pending, so a caller has to
    // read info() to learn that no values arrived.
    case Outcome::Pending:
        recorder_->record("fetchResult", {{"outcome", "pending"}, {"status", "Pending"}, {"reason", "None"}});
        task.complete();
        break;
    // A cancelled fetch leaves info_ and fetched_ as they were before it.
    case Outcome::Cancelled:
        recorder_->record("fetchResult", {{"outcome", "cancelled"}});
        task.cancel();
        break;
    }
}

void LocalRemoteConfig::fetchRemoteFile(Task<void>& task) {
    std::string error;
    // Reading and parsing happen before the lock is taken, so threads that look up values do not
    // wait for the disk.
    auto values = readRemoteValues(error);
    if (!values) {
        Log::error("remote config fetch failed: " + error);
        failFetch(task, FetchFailureReason::Error, error);
        return;
    }
    // Counted now because values is moved into fetched_ before the record is written.
    const size_t keyCount = values->size();
    {
        // Values and status change under one lock, so no thread can see the new status beside the
        // older fetched values.
        std::lock_guard lock(mutex_);
        fetched_ = std::move(values);
        info_.lastFetchStatus = FetchStatus::Success;
        info_.failureReason = FetchFailureReason::None;
        // This is wall-clock time, unlike the latency, which runs on the game clock.
        info_.lastFetchTime = system_clock::now();
    }
    recorder_->record(
        "fetchResult",
        {{"outcome", "success"}, {"status", "Success"}, {"reason", "None"}, {"keys", keyCount}});
    task.complete();
}

// Common end of the scripted failures and of a file that could not be used. It leaves fetched_,
// active_ and lastFetchTime alone, so values from an earlier success can still be activated and
// read.
void LocalRemoteConfig::failFetch(Task<void>& task, FetchFailureReason reason, std::string message) {
    {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = FetchStatus::Failure;
        info_.failureReason = reason;
        // With throttleSeconds at 60 the time becomes one minute from now; other failures keep the
        // earlier one. It is reported through info() and does not hold back a later fetch().
        if (reason == FetchFailureReason::Throttled)
            info_.throttledUntil = system_clock::now() + std::chrono::seconds(behaviour_.throttleSeconds);
    }
    recorder_->record("fetchResult",
                      {{"outcome", RemoteConfigBehaviour::outcomeName(behaviour_.fetchOutcome)},
                       {"status", "Failure"},
                       {"reason", fetchFailureReasonName(reason)},
                       {"error", message}});
    task.fault(std::move(message));
}

std::optional<LocalRemoteConfig::RemoteValues> LocalRemoteConfig::readRemoteValues(std::string& error) const {
    const auto read =
        engine::internal::JsonReader::readFile(remoteFile_, engine::internal::JsonReader::remoteValuesLimits);
    // A missing file counts as an empty remote side: the fetch succeeds with 0 keys, and the next
    // activate() drops any values activated before, so reads fall back to the defaults.
    if (read.failure == engine::internal::JsonReader::Failure::Missing)
        return RemoteValues{};
    return internal::RemoteValuesFile::parse(remoteFile_, read, error);
}

Task<bool> LocalRemoteConfig::activate() {
    recorder_->record("activate");
    Task<bool> task;
    answerAfter(behaviour_.latencyMs.activate, [this, task]() mutable {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            // Before the first successful fetch, or when the values are equal, the answer is
            // false. fetched_ is copied and kept, so after a fetch of one new key the first
            // activate() answers true and a second one false.
            if (fetched_ && *fetched_ != active_) {
                active_ = *fetched_;
                changed = true;
            }
        }
        recorder_->record("activateResult", {{"changed", changed}});
        task.complete(changed);
    });
    return task;
}

// Returns a copy of the value, so callers can convert and record it after the lock is gone. The
// source points at a string literal and stays valid as well.
LocalRemoteConfig::Lookup LocalRemoteConfig::lookup(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (const auto remote = active_.find(key); remote != active_.end())
        return {remote->second, "remote"};
    if (const auto fallback = defaults_.find(key); fallback != defaults_.end())
        return {fallback->second, "default"};
    return {0, "none"};
}

double LocalRemoteConfig::number(std::string_view key) {
    const Lookup found = lookup(key);
    const double value = toNumber(found.value);
    recorder_->record("getValue",
                      {{"key", key}, {"as", "number"}, {"value", value}, {"source", found.source}});
    return value;
}

bool LocalRemoteConfig::boolean(std::string_view key) {
    const Lookup found = lookup(key);
    const bool value = toBoolean(found.value);
    recorder_->record("getValue",
                      {{"key", key}, {"as", "boolean"}, {"value", value}, {"source", found.source}});
    return value;
}

FetchInfo LocalRemoteConfig::info() {
    FetchInfo copy;
    {
        std::lock_guard lock(mutex_);
        copy = info_;
    }
    recorder_->record("info", toJson(copy));
    return copy;
}

double LocalRemoteConfig::toNumber(const RemoteDefault& value) {
    return std::visit(
        [](const auto& scalar) -> double {
            // The choice is made at compile time because the cast in the other branch would not
            // compile for a string.
            if constexpr (std::is_same_v<std::decay_t<decltype(scalar)>, std::string>)
                return parseWholeNumber(scalar).value_or(0.0);
            else
                return static_cast<double>(scalar);
        },
        value);
}

// Text is settled before toNumber() is asked, and compared exactly: "2" is false as a flag though
// it reads as 2.0 as a number, and "True" is false too.
bool LocalRemoteConfig::toBoolean(const RemoteDefault& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text == "true" || *text == "1";
    return toNumber(value) != 0.0;
}

// Dividing by 1000.0 keeps fractions of a second: 250 ms becomes 0.25, where an integer division
// would give 0.
void LocalRemoteConfig::answerAfter(int latencyMs, std::function<void()> work) {
    // A negative latency: this answer never comes.
    answers_.after(latencyMs < 0 ? -1.0 : latencyMs / 1000.0, std::move(work));
}

void LocalRemoteConfig::awaitDueAnswers() {
    answers_.awaitDue();
}

void LocalRemoteConfig::answerBetweenFrames() {
    answers_.answerBetweenFrames();
}

} // namespace engine::services
