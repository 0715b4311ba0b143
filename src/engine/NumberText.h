#pragma once

#include <array>
#include <charconv>
#include <string>

namespace engine {

/// The shortest text that reads back as the same number of its type: 3 for 3.0, 0.15 for 0.15f,
/// as a person writes it in a log line.
template <class Number> std::string shortestDecimal(Number value) {
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

} // namespace engine
