#pragma once

#include <chrono>
#include <string_view>

namespace engine::services {

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error, Invalid };

// What the remote-configuration service knows about its latest fetch.
struct FetchInfo {
    // Pending until the first fetch has an outcome.
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    // None unless the status is Failure.
    FetchFailureReason failureReason = FetchFailureReason::None;
    // Meaningful when the reason is Throttled: no fetch succeeds before this time.
    std::chrono::system_clock::time_point throttledUntil{};
    // When the latest successful fetch finished; the epoch before any.
    std::chrono::system_clock::time_point lastFetchTime{};
};

/// "Success", "Failure" or "Pending".
std::string_view fetchStatusName(FetchStatus status);
/// "None", "Throttled", "Error" or "Invalid".
std::string_view fetchFailureReasonName(FetchFailureReason reason);

} // namespace engine::services
