#include "engine/internal/ProcessBarrier.h"

#include <cassert>

#ifdef __linux__
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine::internal {
namespace {

#ifdef __linux__
long membarrier(int command) {
    return ::syscall(SYS_membarrier, command, 0, 0);
}

// The expedited form interrupts only the cores running this process's threads, and must be
// registered before its first use; a kernel without it, or a sandbox that refuses the call, has none.
bool registerProcess() {
    const long supported = membarrier(MEMBARRIER_CMD_QUERY);
    return supported > 0 && (supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0 &&
           membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}
#else
bool registerProcess() {
    return false;
}
#endif

} // namespace

bool ProcessBarrier::available() {
    static const bool registered = registerProcess();
    return registered;
}

void ProcessBarrier::run() {
    assert(available() && "ProcessBarrier::run needs available() first");
#ifdef __linux__
    [[maybe_unused]] const long result = membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
    assert(result == 0 && "a registered membarrier cannot fail");
#endif
}

} // namespace engine::internal
