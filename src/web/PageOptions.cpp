/*
 * Cuts the query at each '&' and each piece at its first '=', then looks the name up in a table of
 * known options with their ranges. Unknown names are passed over, and a repeated option takes its
 * last valid value. Nothing is percent-decoded.
 */
#include "web/PageOptions.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace web {
namespace {

std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12x", "+5", an empty value and one too large for an
    // int all give nothing.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

void take(PageOptions& options, std::string_view name, std::string_view value) {
    struct Field {
        std::string_view name;
        int low, high;
        void (*store)(PageOptions&, int);
    };
    static constexpr Field fields[] = {
        {"autoplay", 0, 1, [](PageOptions& o, int v) { o.autoplay = v == 1; }},
        {"levels", 1, PageOptions::maxLevels, [](PageOptions& o, int v) { o.levels = v; }},
        {"physics-steps", 1, PageOptions::maxPhysicsSteps, [](PageOptions& o, int v) { o.physicsSteps = v; }},
    };
    for (const Field& field : fields) {
        if (field.name != name)
            continue;
        if (const std::optional<int> number = wholeNumber(value, field.low, field.high))
            field.store(options, *number);
        else
            options.problems.push_back("page address: " + std::string(name) + "=" + std::string(value) +
                                       " is ignored; it takes a whole number from " +
                                       std::to_string(field.low) + " to " + std::to_string(field.high));
        return;
    }
}

} // namespace

PageOptions PageOptions::parse(std::string_view query) {
    PageOptions options;
    if (query.starts_with('?'))
        query.remove_prefix(1);
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        // The extra 1 drops the '&'. The last piece has none, so the count is capped: for
        // "levels=2" it is 8, not 9.
        query.remove_prefix(std::min(query.size(), pair.size() + 1));
        const size_t equals = pair.find('=');
        // A bare name counts as an empty value, so "autoplay" alone is named in `problems` and
        // does not switch it on.
        if (equals != std::string_view::npos)
            take(options, pair.substr(0, equals), pair.substr(equals + 1));
        else
            take(options, pair, "");
    }
    return options;
}

} // namespace web
