#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Audio;
}

namespace desktop {

// Mixes the clips that audio sources start into one mono stream. The frame loop applies each
// frame's posts; the audio thread pulls samples. Clips are synthesised once per name, on the frame
// loop's thread, never on the audio thread.
class AudioMixer {
public:
    static constexpr size_t maxVoices = 32;

    /// Applies a frame's posts (stops before starts, so a restart plays) and its master volume.
    void apply(const engine::Audio& audio);
    /// Writes the next `count` samples of the mix into `out`; safe from the audio thread.
    void mix(float* out, size_t count);
    /// How many clips are sounding.
    size_t voiceCount() const;

private:
    using Clip = std::shared_ptr<const std::vector<float>>;
    struct Voice {
        Clip samples;
        size_t position = 0;
        float volume = 1.0f;
        bool loop = false;
        const void* source = nullptr;
    };

    Clip clip(std::string_view name);

    std::map<std::string, Clip, std::less<>> clips_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    float masterVolume_ = 1.0f;
};

} // namespace desktop
