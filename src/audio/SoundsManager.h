#pragma once

#include "audio/ImpactSurface.h"
#include "audio/SoundType.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

#include <vector>

namespace engine {
class AudioSource;
} // namespace engine

namespace game {

// The game scene's sound channels and its clip list, indexed by SoundType. Hits and knock-outs
// play one-shots on the ragdoll and hurdle channels; props and characters put their level sound
// into the loop channel, which holds one clip at a time. Every strike also sounds the struck
// surface on the impact channel, as loud as it hit. The master volume, not the channels,
// silences the game.
class SoundsManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> RagdollAudioSource;
    engine::Ref<engine::AudioSource> HurdleAudioSource;
    engine::Ref<engine::AudioSource> LoopAudioSource_1;
    std::vector<engine::AudioClip> SoundClips;
    engine::Ref<engine::AudioSource> ImpactAudioSource;
    /// One clip per SurfaceKind.
    std::vector<engine::AudioClip> ImpactClips;
    /// The strike (impulse, N s) heard at full volume; softer strikes are quieter, down to a floor.
    float ImpactForFullVolume = 2.0f;
    float QuietestImpact = 0.2f;

    /// Plays clip `index` once on the ragdoll channel, over whatever it plays.
    void RagdollAudioClipMethod(int index);
    /// Plays clip `index` once on the hurdle channel.
    void HurdleAudioClipMethod(int index);
    /// Starts the loop channel with the clip it holds.
    void PlayLoopAudioClipMethod();

    /// Puts the clip of `sound` into the loop channel and starts it.
    void startLoop(SoundType sound);
    /// Plays the impact clip of `surface` once, its volume from the strike's `impulse`.
    void playImpact(SurfaceKind surface, float impulse);

    static void registerType();

private:
    const engine::AudioClip* clipAt(int index) const;
};

} // namespace game
