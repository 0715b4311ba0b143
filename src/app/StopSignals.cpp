/*
 * Signal handlers may do very little, so this one only stores an atomic flag; nothing here clears
 * it again.
 */
#include "app/StopSignals.h"

#include <atomic>
#include <csignal>

namespace app {
namespace {

std::atomic<bool> stopRequested{false};

void requestStop(int) {
    stopRequested = true;
}

} // namespace

void StopSignals::install() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(signal, requestStop);
}

bool StopSignals::requested() {
    return stopRequested;
}

} // namespace app
