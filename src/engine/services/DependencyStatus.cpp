/*
 * Converts dependency statuses to their names and back by scanning one shared table, so the two
 * directions agree.
 */
#include "engine/services/DependencyStatus.h"

#include <array>
#include <utility>

namespace engine::services {
namespace {

// A new enumerator needs a row here and a larger count; without a row it would be named
// "UnavailableOther" and could not be read back from text.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> statusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

} // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
    for (const auto& [member, name] : statusNames)
        if (member == status)
            return name;
    return "UnavailableOther";
}

// The match is exact, case included: "Available" is found, "available" gives nothing.
std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name) {
    for (const auto& [member, memberName] : statusNames)
        if (memberName == name)
            return member;
    return std::nullopt;
}

} // namespace engine::services
