#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::internal {

// Names of data files ("levels/level1", "clips/walk") are paths under the content directory. One
// that is absolute or climbs out ("../x", "/abs/x", "a/../../x") would load any file elsewhere, so
// it is refused with a message instead.
class ContentName {
public:
    /// Why `name` cannot name a data file, or nothing when it can.
    static std::optional<std::string> problem(std::string_view name);
};

} // namespace engine::internal
