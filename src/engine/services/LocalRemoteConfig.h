#pragma once

#include "engine/BackgroundWork.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RecordLimits.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/RemoteConfigBehaviour.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/internal/AnswerScheduler.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace engine::services {

namespace internal {
class CallRecorder;
}

// A remote-configuration service on this machine. Every task is ended by one worker thread after
// the behaviour's latency in game time (by the clock it is given), never on the caller's thread;
// without the worker (BackgroundWork::BetweenFrames), by answerBetweenFrames() on the main thread.
// The remote side is a JSON file of key -> number or boolean, read at each successful fetch; a file
// that is malformed or holds a value of another type fails the fetch (status Failure, reason Error)
// and leaves the fetched values as they were.
//
// Reads convert as follows. As a number: a flag is 1 or 0; a text default is read as a decimal
// number when all of it is one, else 0. As a flag: a number is true when not 0; a text default is
// true when it is "true" or "1". With neither an activated value nor a default: 0 and false.
//
// Records under "remote_config": "checkDependencies", "dependencyResult" {status, code},
// "setDefaults" {defaults}, "setDefaultsResult", "fetch" {cacheExpiration}, "fetchResult"
// {outcome, status, reason, keys[, error]}, "activate", "activateResult" {changed}, "getValue"
// {key, as, value, source}, "info" {lastFetchStatus, failureReason, throttledUntil, lastFetchTime}
// (times in milliseconds since the Unix epoch).
class LocalRemoteConfig final : public RemoteConfig {
public:
    using RemoteValues = std::map<std::string, RemoteDefault, std::less<>>;

    /// A stand-in answering as `behaviour` says, its remote file and records under `dataDir`.
    LocalRemoteConfig(RemoteConfigBehaviour behaviour, const std::filesystem::path& dataDir,
                      ServiceClock clock, const MainThreadQueue& mainThread,
                      BackgroundWork work = defaultBackgroundWork, RecordLimits limits = {});
    /// Stops the worker at once; tasks not yet answered stay pending.
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

    Task<DependencyStatus> checkAndFixDependencies() override;
    Task<void> setDefaults(const RemoteDefaults& defaults) override;
    Task<void> fetch(int cacheExpirationSeconds) override;
    Task<bool> activate() override;
    double number(std::string_view key) override;
    bool boolean(std::string_view key) override;
    FetchInfo info() override;

    /// Waits, a moment at most, until every answer due by the clock has been given, so that a run
    /// faster than real time sees each answer in the frame its latency ends.
    void awaitDueAnswers();
    /// Without a worker, gives the answers due by the clock on the calling thread; with one, nothing.
    void answerBetweenFrames();

    /// The calls received and the answers given so far.
    const internal::CallRecorder& recorder() const { return *recorder_; }
    /// The file the remote values are read from.
    const std::filesystem::path& remoteFile() const { return remoteFile_; }

private:
    struct Lookup {
        RemoteDefault value;
        const char* source;
    };

    static double toNumber(const RemoteDefault& value);
    static bool toBoolean(const RemoteDefault& value);

    std::optional<RemoteValues> readRemoteValues(std::string& error) const;
    Lookup lookup(std::string_view key) const;
    void answerAfter(int latencyMs, std::function<void()> work);
    void finishFetch(Task<void> task);
    void fetchRemoteFile(Task<void>& task);
    void failFetch(Task<void>& task, FetchFailureReason reason, std::string message);

    const RemoteConfigBehaviour behaviour_;
    const std::filesystem::path remoteFile_;
    std::unique_ptr<internal::CallRecorder> recorder_;

    mutable std::mutex mutex_;
    RemoteDefaults defaults_;
    std::optional<RemoteValues> fetched_;
    RemoteValues active_;
    FetchInfo info_;

    internal::AnswerScheduler answers_; // last: its worker stops before what the answers use goes
};

} // namespace engine::services
