#pragma once

namespace desktop {

// Decides from the window's events whether the game is paused. Escape pauses and a second Escape
// asks to quit; a click, a tap, Enter or Space resume from that pause. Losing focus pauses until
// focus returns, unless that is switched off; minimising pauses until the window is restored,
// always. The reasons add up: the game runs only when none holds.
class PausePolicy {
public:
    enum class EscapeOutcome { Paused, Quit };

    explicit PausePolicy(bool pauseOnFocusLoss) : pauseOnFocusLoss_(pauseOnFocusLoss) {}

    /// Escape was pressed: pauses, or asks to quit when the player had paused already.
    EscapeOutcome escape();
    /// The player pressed to resume; true if that ended the player's pause, so the press is spent.
    bool resumeByPlayer();
    /// The window lost the keyboard focus.
    void focusLost() { unfocused_ = pauseOnFocusLoss_; }
    /// The window got the keyboard focus back.
    void focusGained() { unfocused_ = false; }
    /// The window was minimised.
    void minimised() { minimised_ = true; }
    /// The window came back from being minimised.
    void restored() { minimised_ = false; }

    /// Whether the game is paused for any reason.
    bool paused() const { return byPlayer_ || unfocused_ || minimised_; }
    /// Whether the player paused with Escape (and a second Escape quits).
    bool pausedByPlayer() const { return byPlayer_; }

private:
    bool pauseOnFocusLoss_;
    bool byPlayer_ = false;
    bool unfocused_ = false;
    bool minimised_ = false;
};

} // namespace desktop
