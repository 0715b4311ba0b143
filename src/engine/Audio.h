#pragma once

#include <string>
#include <vector>

namespace engine {

// The mix every audio source plays into. Sources post what starts and stops; the audio device of
// the desktop drains the posts each frame, and a headless run lets them go. Kept plays, when
// asked for, let a run without a sound device tell what would have been heard.
class Audio {
public:
    struct Start {
        std::string clip;
        float volume;
        bool loop;
        const void* source;
    };
    // A start as it reached the mix, with the master volume of that moment.
    struct Play {
        Start start;
        float masterVolume;
        /// Whether the play could be heard at all when it began.
        bool audible() const { return start.volume * masterVolume > 0.0f; }
    };

    /// The master volume, 0 to 1.
    float masterVolume() const { return masterVolume_; }
    /// Sets the master volume, clamped to 0 to 1.
    void setMasterVolume(float volume) {
        masterVolume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    }

    /// Posts a clip start.
    void start(Start start) {
        if (keepPlays_)
            plays_.push_back({start, masterVolume_});
        starts_.push_back(std::move(start));
    }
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

    /// Keeps every start from now on (or stops keeping them), across drains, for tests and tools.
    void keepPlays(bool keep) { keepPlays_ = keep; }
    /// The starts kept since keepPlays(true), oldest first.
    const std::vector<Play>& plays() const { return plays_; }

private:
    float masterVolume_ = 1.0f;
    std::vector<Start> starts_;
    std::vector<const void*> stops_;
    std::vector<Play> plays_;
    bool keepPlays_ = false;
};

} // namespace engine
