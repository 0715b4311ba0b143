#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace testing_support {

// Pieces of parameterised test names made from a case's values. A test name takes only letters,
// digits and underscores, and a name of digits alone would be shown with the raw bytes of its case.

/// The letters and digits of `text`.
inline std::string nameOf(std::string_view text) {
    std::string name;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

/// `value` as written shortest: 0.25 is "0_25", -1 is "Minus1".
inline std::string nameOf(float value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%g", value < 0.0f ? -value : value);
    std::string name = value < 0.0f ? "Minus" : "";
    for (const char* c = digits; *c; ++c)
        name += *c == '.' ? '_' : *c;
    return name;
}

} // namespace testing_support
