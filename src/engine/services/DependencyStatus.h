#pragma once

#include <optional>
#include <string_view>

namespace engine::services {

// Result of the remote-configuration service's dependency check: 0 means every dependency is
// available; any other value is a kind of failure.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdating = 5,
    UnavailableUpdateRequired = 6,
    UnavailableOther = 7,
};

/// The member's name, e.g. "UnavailableOther", for log lines and settings.
std::string_view dependencyStatusName(DependencyStatus status);
/// The member with that exact name, if any.
std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name);

} // namespace engine::services
