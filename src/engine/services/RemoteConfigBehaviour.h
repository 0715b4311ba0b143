#pragma once

#include "engine/services/DependencyStatus.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::services {

// How the local remote-configuration stand-in answers. Latencies are milliseconds of game time
// before the worker ends a task; a negative latency means that answer never comes (the task stays pending).
struct RemoteConfigBehaviour {
    // What a fetch does once its latency has passed.
    enum class FetchOutcome {
        Success,   // reads the remote file: completed, status Success (a bad file fails as Fail does)
        Fail,      // faulted; status Failure, reason Error
        Throttle,  // faulted; status Failure, reason Throttled until now + throttleSeconds
        Invalid,   // faulted; status Failure, reason Invalid
        Pending,   // completed, but the status stays Pending from the fetch call on
        Cancelled, // cancelled; the fetch information is left as it was
    };

    struct Latencies {
        int dependencies = 30;
        int defaults = 5;
        int fetch = 200;
        int activate = 5;
    };

    // The remote side's values: a JSON object of key -> number or boolean. Relative paths are
    // taken from the data directory; an absent file means the remote side defines no keys.
    std::filesystem::path file = "remote_config.json";
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    FetchOutcome fetchOutcome = FetchOutcome::Success;
    int throttleSeconds = 3600;
    Latencies latencyMs;

    /// The remote file, a relative path taken from `dataDir`.
    std::filesystem::path resolvedFile(const std::filesystem::path& dataDir) const;
    /// The outcome's name in settings and records: "success", "fail", "throttle", "invalid",
    /// "pending" or "cancelled".
    static std::string_view outcomeName(FetchOutcome outcome);
    /// The outcome with that exact name, if any.
    static std::optional<FetchOutcome> outcomeFromName(std::string_view name);
};

} // namespace engine::services
