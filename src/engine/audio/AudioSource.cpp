/*
 * Starts and stops sounds in the world's mix, passing itself as the source so that stopSource()
 * can find them. Only play() and stop() change playing_; a one-shot leaves it alone, so stop()
 * does nothing after one-shots alone.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Audio.h"
#include "engine/World.h"

namespace engine {

void AudioSource::onActivated() {
    if (playOnActivation)
        play();
}

void AudioSource::onDeactivated() {
    stop();
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (oneShot && activeAndEnabled())
        world().audio().start({oneShot.name, volume * volumeScale, false, this});
}

void AudioSource::play() {
    if (!clip || !activeAndEnabled())
        return;
    // Clears what this source started before, so that a restart does not lay the clip over itself.
    world().audio().stopSource(this);
    world().audio().start({clip.name, volume, loop, this});
    playing_ = true;
}

void AudioSource::stop() {
    if (!playing_)
        return;
    world().audio().stopSource(this);
    playing_ = false;
}

} // namespace engine
