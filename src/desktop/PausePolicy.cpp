/*
 * Escape and resuming touch only the player's own pause, so a lost focus or minimised window still
 * holds.
 */
#include "desktop/PausePolicy.h"

namespace desktop {

PausePolicy::EscapeOutcome PausePolicy::escape() {
    if (byPlayer_)
        return EscapeOutcome::Quit;
    byPlayer_ = true;
    return EscapeOutcome::Paused;
}

bool PausePolicy::resumeByPlayer() {
    bool wasPaused = byPlayer_;
    byPlayer_ = false;
    return wasPaused;
}

} // namespace desktop
