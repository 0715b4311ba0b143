#pragma once

namespace testing_support {

// Counts what one thread allocates through operator new while it counts. Only the counting thread
// is counted: the store's writer and the service stand-ins' workers allocate on their own threads
// whenever the machine lets them run, which is not the cost of the frame being measured.
// AllocationCounter.cpp replaces the program's global allocation functions to do so.
class AllocationCounter {
public:
    /// Starts counting the calling thread's allocations from 0.
    static void start();
    /// Stops counting; returns how many allocations the calling thread made since start().
    static long stop();
};

} // namespace testing_support
