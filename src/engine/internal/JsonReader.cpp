#include "engine/internal/JsonReader.h"

#include <cmath>

#include "engine/internal/Descriptor.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::internal {
namespace {

using nlohmann::json;

JsonReader::Result failed(JsonReader::Failure failure, std::string error) {
    JsonReader::Result result;
    result.failure = failure;
    result.error = std::move(error);
    return result;
}

std::string typeOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

// The library prefixes its messages with its own exception id, which says nothing to a reader.
std::string withoutExceptionId(const std::string& what) {
    const size_t end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

// The library quotes the text it stopped at ("...; last read: '<text>'", "number overflow parsing
// '<text>'"); the position before it says where the fault is without showing what was read.
std::string withoutQuotedText(const std::string& message) {
    size_t cut = message.find("; last read:");
    if (cut == std::string::npos)
        cut = message.find('\'');
    std::string kept = message.substr(0, cut);
    while (!kept.empty() && kept.back() == ' ')
        kept.pop_back();
    return kept;
}

// Counts brackets outside texts; the parser itself rejects whatever else is wrong. Most bytes are
// none of the six that matter, so one table test passes them by.
bool nestsWithin(std::string_view text, int maxDepth) {
    static constexpr auto matters = [] {
        std::array<bool, 256> table{};
        for (const unsigned char c : std::string_view("\"\\[]{}"))
            table[c] = true;
        return table;
    }();
    int depth = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!matters[static_cast<unsigned char>(c)])
            continue;
        if (inText) {
            if (c == '\\')
                ++i; // the escaped byte, whatever it is
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> JsonReader::readText(const std::filesystem::path& file, std::size_t maxBytes,
                                                Result& result) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    const Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (descriptor.get() < 0) {
        const int error = errno;
        result = failed(error == ENOENT || error == ENOTDIR ? Failure::Missing : Failure::Unreadable,
                        std::string("cannot open (") + std::strerror(error) + ")");
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0) {
        result = failed(Failure::Unreadable, std::string("cannot inspect (") + std::strerror(errno) + ")");
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        result = failed(Failure::NotRegular, "not a regular file (" + typeOf(status.st_mode) + ")");
        return std::nullopt;
    }
    const auto tooLarge = [&](std::uintmax_t size) {
        return failed(Failure::TooLarge, "too large (" + std::to_string(size) + " bytes; the limit is " +
                                             std::to_string(maxBytes) + ")");
    };
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        result = tooLarge(static_cast<std::uintmax_t>(status.st_size));
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(status.st_size), '\0');
    size_t filled = 0;
    while (true) {
        // One byte past the limit tells a file that grew since fstat.
        if (filled == text.size())
            text.resize(std::min(maxBytes + 1, std::max<size_t>(text.size() * 2, 4096)));
        const ssize_t count = ::read(descriptor.get(), text.data() + filled, text.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            result = failed(Failure::Unreadable, std::string("cannot read (") + std::strerror(errno) + ")");
            return std::nullopt;
        }
        if (count == 0)
            break;
        filled += static_cast<size_t>(count);
        if (filled > maxBytes) {
            result = tooLarge(filled);
            return std::nullopt;
        }
    }
    text.resize(filled);
    return text;
}

JsonReader::Result JsonReader::parse(std::string_view text, const Limits& limits) {
    if (text.size() > limits.maxBytes)
        return failed(Failure::TooLarge, "too large (" + std::to_string(text.size()) +
                                             " bytes; the limit is " + std::to_string(limits.maxBytes) + ")");
    if (!nestsWithin(text, limits.maxDepth))
        return failed(Failure::TooDeep, "nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    Result result;
    try {
        result.document = json::parse(text);
    } catch (const json::exception& error) {
        // Not only syntax: a number beyond the range of a double fails here too.
        const std::string message = withoutExceptionId(error.what());
        return failed(Failure::Invalid,
                      "not valid JSON: " + (limits.errorsQuoteText ? message : withoutQuotedText(message)));
    } catch (const std::exception& error) {
        return failed(Failure::Invalid, std::string("cannot be parsed: ") + error.what());
    }
    return result;
}

JsonReader::Result JsonReader::readFile(const std::filesystem::path& file, const Limits& limits) {
    Result result;
    const std::optional<std::string> text = readText(file, limits.maxBytes, result);
    return text ? parse(*text, limits) : result;
}

std::string JsonReader::excerpt(const json& value) {
    constexpr size_t longest = 40;
    if (value.is_array())
        return "an array of " + std::to_string(value.size()) + " values";
    if (value.is_object())
        return "an object of " + std::to_string(value.size()) + " keys";
    const bool cut = value.is_string() && value.get_ref<const std::string&>().size() > longest;
    const json shown = cut ? json(value.get_ref<const std::string&>().substr(0, longest)) : value;
    const std::string text = shown.dump(-1, ' ', false, json::error_handler_t::replace);
    return cut ? text + "..." : text;
}

bool JsonReader::holdsInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (!value.is_number_integer())
        return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// A larger number turns into infinity as a float, and from there into NaN in every pose it touches.
bool JsonReader::holdsFloat(const nlohmann::json& value) {
    if (!value.is_number())
        return false;
    const double number = value.get<double>();
    return std::isfinite(number) && std::abs(number) <= std::numeric_limits<float>::max();
}

} // namespace engine::internal
