#pragma once

namespace engine::internal {

// A memory barrier run on every thread of the process at once (Linux's membarrier), for a protocol
// whose hot side runs often on one thread and whose cold side runs rarely on another: the hot side
// then needs only a compiler barrier, the cold side pays for both.
class ProcessBarrier {
public:
    /// Whether run() works here; the first call registers the process for it.
    static bool available();
    /// Orders, on every thread, what it did before this moment before what it does after; only
    /// after available() said true.
    static void run();
};

} // namespace engine::internal
