#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::internal {

// The one way JSON gets into the program, from a file or from text. Only a regular file is read,
// opened without blocking so that a FIFO or a device in its place is refused at once; a file over
// the kind's size limit is refused before it is read; nesting deeper than the kind's limit is
// refused before the library parses it, so nothing later recurses deeper than the limit. Every
// failure of the library becomes a message; nothing throws.
class JsonReader {
public:
    struct Limits {
        std::size_t maxBytes;
        int maxDepth;
        // Whether a syntax error may quote the text it stopped at; not where the text holds secrets.
        bool errorsQuoteText = true;
    };
    static constexpr Limits storeLimits{4u << 20, 16, true};
    static constexpr Limits settingsLimits{1u << 20, 16, false};
    static constexpr Limits remoteValuesLimits{1u << 20, 16, true};
    static constexpr Limits dataFileLimits{16u << 20, 96, true};

    enum class Failure { None, Missing, NotRegular, TooLarge, Unreadable, TooDeep, Invalid };

    // What a read gives: the document, or the failure and a message saying why (without the file's
    // name, which the caller adds in its own words).
    struct Result {
        std::optional<nlohmann::json> document;
        Failure failure = Failure::None;
        std::string error;
        explicit operator bool() const { return document.has_value(); }
    };

    /// Reads and parses the file within `limits`.
    static Result readFile(const std::filesystem::path& file, const Limits& limits);
    /// Parses `text` within `limits`.
    static Result parse(std::string_view text, const Limits& limits);
    /// The whole text of a regular file of at most `maxBytes`; on failure nothing, with `result` saying why.
    static std::optional<std::string> readText(const std::filesystem::path& file, std::size_t maxBytes,
                                               Result& result);
    /// A quote of `value` of a few dozen characters at most, whatever its size: a text or a number as
    /// written (cut short), an array or an object by its size.
    static std::string excerpt(const nlohmann::json& value);
    /// Whether `value` is a whole number within the 32-bit range (an unsigned one above the signed
    /// 64-bit range included, which would read back negative as a signed one).
    static bool holdsInt32(const nlohmann::json& value);
    /// Whether `value` is a number that a 32-bit float holds as a finite value (1e39 is not one).
    static bool holdsFloat(const nlohmann::json& value);
};

} // namespace engine::internal
