/*
 * Turns sound indices and strikes into playback on four audio sources. The one-shot methods and
 * startLoop look their clip up through clipAt, which checks the index, while playImpact checks its
 * own list. A channel that is not set makes its calls do nothing.
 */
#include "audio/SoundsManager.h"

#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <string>

namespace game {

// Every sound kind has a clip in the scene data; no other index plays anything.
const engine::AudioClip* SoundsManager::clipAt(int index) const {
    if (index >= 0 && index < static_cast<int>(SoundClips.size()))
        return &SoundClips[static_cast<size_t>(index)];
    engine::Log::error("the sound manager has no clip " + std::to_string(index) + " of " +
                       std::to_string(SoundClips.size()));
    return nullptr;
}

void SoundsManager::RagdollAudioClipMethod(int index) {
    // The lookup runs before the channel test, so a bad index is logged even when the channel is
    // not set.
    if (const engine::AudioClip* clip = clipAt(index); clip && RagdollAudioSource)
        RagdollAudioSource->playOneShot(*clip);
}

void SoundsManager::HurdleAudioClipMethod(int index) {
    if (const engine::AudioClip* clip = clipAt(index); clip && HurdleAudioSource)
        HurdleAudioSource->playOneShot(*clip);
}

void SoundsManager::PlayLoopAudioClipMethod() {
    if (LoopAudioSource_1)
        LoopAudioSource_1->play();
}

void SoundsManager::startLoop(SoundType sound) {
    const engine::AudioClip* clip = clipAt(static_cast<int>(sound));
    // A failed lookup leaves the loop channel as it was.
    if (!clip || !LoopAudioSource_1)
        return;
    LoopAudioSource_1->clip = *clip;
    LoopAudioSource_1->play();
}

void SoundsManager::playImpact(SurfaceKind surface, float impulse) {
    // A negative value becomes a huge size_t, so the one upper bound test rejects it too. Unlike
    // clipAt, this logs nothing.
    auto index = static_cast<size_t>(surface);
    if (!ImpactAudioSource || index >= ImpactClips.size())
        return;
    // With the defaults 2.0 and 0.2, an impulse of 0.5 gives 0.25, 0.1 gives 0.05 raised to 0.2,
    // and 5 is cut to 1. A full-volume impulse of zero or less skips the division and plays at 1.
    // The floor must not exceed 1, as std::clamp needs ordered bounds.
    float volume =
        ImpactForFullVolume > 0.0f ? std::clamp(impulse / ImpactForFullVolume, QuietestImpact, 1.0f) : 1.0f;
    ImpactAudioSource->playOneShot(ImpactClips[index], volume);
}

void SoundsManager::registerType() {
    engine::TypeRegistry::instance()
        .add<SoundsManager>("SoundsManager")
        .ENGINE_FIELD(RagdollAudioSource)
        .ENGINE_FIELD(HurdleAudioSource)
        .ENGINE_FIELD(LoopAudioSource_1)
        .ENGINE_FIELD(SoundClips)
        .ENGINE_FIELD(ImpactAudioSource)
        .ENGINE_FIELD(ImpactClips)
        .ENGINE_FIELD(ImpactForFullVolume)
        .ENGINE_FIELD(QuietestImpact)
        .method("RagdollAudioClipMethod", &SoundsManager::RagdollAudioClipMethod)
        .method("HurdleAudioClipMethod", &SoundsManager::HurdleAudioClipMethod)
        .method("PlayLoopAudioClipMethod", &SoundsManager::PlayLoopAudioClipMethod);
}

} // namespace game
