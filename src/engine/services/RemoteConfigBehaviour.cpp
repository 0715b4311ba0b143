/*
 * Resolves the remote file's path and converts fetch outcomes to and from text through one table,
 * so both directions agree.
 */
#include "engine/services/RemoteConfigBehaviour.h"

#include <array>
#include <utility>

namespace engine::services {
namespace {

using FetchOutcome = RemoteConfigBehaviour::FetchOutcome;

// A new outcome needs a row here and a larger array size; without a row outcomeName() reports it
// as "success".
constexpr std::array<std::pair<FetchOutcome, std::string_view>, 6> outcomeNames{{
    {FetchOutcome::Success, "success"},
    {FetchOutcome::Fail, "fail"},
    {FetchOutcome::Throttle, "throttle"},
    {FetchOutcome::Invalid, "invalid"},
    {FetchOutcome::Pending, "pending"},
    {FetchOutcome::Cancelled, "cancelled"},
}};

} // namespace

std::filesystem::path RemoteConfigBehaviour::resolvedFile(const std::filesystem::path& dataDir) const {
    // With `dataDir` "data", "remote_config.json" becomes "data/remote_config.json"; an absolute
    // path is returned unchanged.
    return file.is_relative() ? dataDir / file : file;
}

std::string_view RemoteConfigBehaviour::outcomeName(FetchOutcome outcome) {
    for (const auto& [member, name] : outcomeNames)
        if (member == outcome)
            return name;
    return "success";
}

std::optional<RemoteConfigBehaviour::FetchOutcome>
RemoteConfigBehaviour::outcomeFromName(std::string_view name) {
    // The match is case-sensitive: "fail" is found, "Fail" gives nullopt.
    for (const auto& [member, memberName] : outcomeNames)
        if (memberName == name)
            return member;
    return std::nullopt;
}

} // namespace engine::services
