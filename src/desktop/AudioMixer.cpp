/*
 * Keeps the playing voices and sums them into the stream the audio thread asks for. The frame loop
 * adds and removes voices in apply, and the audio thread moves them along in mix; both take the
 * one mutex, which guards the voices and the master volume. The clip cache needs no lock, as only
 * apply reaches it.
 */
#include "desktop/AudioMixer.h"

#include "desktop/SoundSynth.h"
#include "engine/Audio.h"

#include <algorithm>

namespace desktop {

void AudioMixer::apply(const engine::Audio& audio) {
    std::vector<Voice> started;
    for (const engine::Audio::Start& start : audio.starts())
        started.push_back({clip(start.clip), 0, start.volume, start.loop, start.source});

    // Locked only once the clips above are ready, so a slow synthesis does not hold up the audio
    // thread.
    std::lock_guard lock(mutex_);
    masterVolume_ = audio.masterVolume();
    for (const void* source : audio.stops())
        std::erase_if(voices_, [source](const Voice& voice) { return voice.source == source; });
    for (Voice& voice : started) {
        // The oldest one-shot makes way; loops keep playing until their source stops them.
        if (voices_.size() >= maxVoices) {
            // Voices join at the back, so the first one-shot found is the oldest. With 32 loops
            // playing there is none, and the new sound is dropped.
            auto oldest =
                std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
            if (oldest == voices_.end())
                continue;
            voices_.erase(oldest);
        }
        voices_.push_back(std::move(voice));
    }
}

void AudioMixer::mix(float* out, size_t count) {
    std::fill(out, out + count, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = *voice.samples;
        float gain = voice.volume * masterVolume_;
        for (size_t i = 0; i < count && voice.position < samples.size(); ++i) {
            out[i] += samples[voice.position++] * gain;
            if (voice.loop && voice.position == samples.size())
                voice.position = 0;
        }
    }
    // Finished one-shots go here; a loop has wrapped to 0 and stays, unless its clip is empty.
    std::erase_if(voices_, [](const Voice& voice) { return voice.position >= voice.samples->size(); });
    for (size_t i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

AudioMixer::Clip AudioMixer::clip(std::string_view name) {
    auto found = clips_.find(name);
    if (found == clips_.end())
        found = clips_
                    .emplace(std::string(name),
                             std::make_shared<const std::vector<float>>(SoundSynth::synthesise(name)))
                    .first;
    return found->second;
}

} // namespace desktop
