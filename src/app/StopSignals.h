#pragma once

namespace app {

// The signals that ask a run to end: an interrupt, a termination, a closed terminal (SIGHUP) and
// a quit from the keyboard (SIGQUIT). Each only sets a flag, so the run ends between frames and
// saves what it holds, as a quit from the game does.
class StopSignals {
public:
    /// Catches the signals from now on.
    static void install();
    /// Whether one of them has arrived.
    static bool requested();
};

} // namespace app
