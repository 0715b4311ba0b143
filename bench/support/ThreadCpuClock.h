#pragma once

#include <chrono>
#include <ctime>

namespace bench_support {

// The CPU time of the calling thread, as a std::chrono clock. On a machine shared with other work
// a thread waiting for a core accrues wall time but no CPU time, so two sides timed by this clock
// compare the work each did, not the share of the machine each was given.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;

    static time_point now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

} // namespace bench_support
