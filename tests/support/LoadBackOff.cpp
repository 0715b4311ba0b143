/*
 * Checks recorded ad calls against an exponential back-off by collecting the times of loads and
 * failures, then looking for a load near each due time.
 */
#include "support/LoadBackOff.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

LoadBackOff LoadBackOff::read(const std::vector<nlohmann::json>& calls, const std::string& format,
                              double runEnd, double tolerance) {
    std::vector<double> loads, failures;
    for (const nlohmann::json& call : calls) {
        if (call.value("format", "") != format)
            continue;
        // Each record of this format must hold a "call" entry, as it is read without a default.
        if (call["call"] == "load")
            loads.push_back(call["time"]);
        // A result without a "loaded" entry counts as a success.
        if (call["call"] == "loadResult" && !call.value("loaded", true))
            failures.push_back(call["time"]);
    }
    LoadBackOff backOff;
    for (size_t k = 1; k <= failures.size(); ++k) {
        // Failure 1 owes a load after 2 s, failure 3 after 8 s, failure 6 and later after 64 s.
        const double delay = std::pow(2.0, std::min(6.0, static_cast<double>(k)));
        const double due = failures[k - 1] + delay;
        if (due > runEnd)
            continue;
        backOff.delaysDue.push_back(delay);
        if (std::none_of(loads.begin(), loads.end(),
                         [&](double load) { return std::abs(load - due) < tolerance; }))
            backOff.missing.push_back("no " + format + " load " + std::to_string(delay) +
                                      " s after failure " + std::to_string(k) + " at " +
                                      std::to_string(failures[k - 1]) + " s");
    }
    return backOff;
}

} // namespace testing_support
