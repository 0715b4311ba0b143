#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::services {

// One named value of an event-analytics event: text, a 64-bit integer or a double.
struct EventParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

// Parameters of one event, in the order they are sent.
using EventParameters = std::vector<EventParameter>;

} // namespace engine::services
