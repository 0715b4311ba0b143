#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

// What the mediation records of one ad format show of its load retries when every load fails:
// after the k-th failure a load is owed 2^min(6, k) seconds later. Loads that other paths start in
// between (a request that finds no ad) fail too and count in the same run of failures.
struct LoadBackOff {
    std::vector<double> delaysDue;    // the delay owed after each failure whose retry falls within the run
    std::vector<std::string> missing; // one line per owed retry that no load answers

    /// Reads the "load" and failed "loadResult" records of `format` among `calls`; a retry is owed
    /// when it falls at or before `runEnd` and found when a load lies within `tolerance` of it.
    static LoadBackOff read(const std::vector<nlohmann::json>& calls, const std::string& format,
                            double runEnd, double tolerance);
};

} // namespace testing_support
