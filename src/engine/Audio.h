#pragma once

#include <string>
#include <vector>

namespace engine {

// The mix every audio source plays into. Sources post what starts and stops; the audio device of
// the desktop drains the posts each frame, and a headless run lets them go.
class Audio {
public:
    struct Start {
        std::string clip;
        float volume;
        bool loop;
        const void* source;
    };

    /// The master volume, 0 to 1.
    float masterVolume() const { return masterVolume_; }
    /// Sets the master volume, clamped to 0 to 1.
    void setMasterVolume(float volume) { masterVolume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume); }

    /// Posts a clip start.
    void start(Start start) { starts_.push_back(std::move(start)); }
    /// Posts that everything `source` plays stops.
    void stopSource(const void* source) { stops_.push_back(source); }
    /// The starts posted since the last drain.
    const std::vector<Start>& starts() const { return starts_; }
    /// The stops posted since the last drain.
    const std::vector<const void*>& stops() const { return stops_; }
    /// Forgets the posts, keeping their storage for the next frame.
    void drain() {
        starts_.clear();
        stops_.clear();
    }

private:
    float masterVolume_ = 1.0f;
    std::vector<Start> starts_;
    std::vector<const void*> stops_;
};

} // namespace engine
