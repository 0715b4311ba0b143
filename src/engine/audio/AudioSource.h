#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// Plays clips into the world's mix: one-shots over each other, or one clip that it can stop.
class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnActivation = false;

    void onActivated() override;
    void onDeactivated() override;

    /// Plays `oneShot` once, over whatever this source plays.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    /// Plays `clip` from its start.
    void play();
    /// Stops `clip`.
    void stop();
    /// Whether `clip` was started and not stopped.
    bool playing() const { return playing_; }

private:
    bool playing_ = false;
};

} // namespace engine
