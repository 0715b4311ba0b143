#pragma once

#include <memory>

namespace engine {
class Audio;
}

namespace desktop {

// The SDL audio device at 44.1 kHz playing the mixer's output, scaled by the world's master
// volume. When no device opens (a machine without sound, CI) it says so in one line, keeping the
// sound libraries' own complaints off the console, and the game runs silent.
class AudioDevice {
public:
    /// Opens the default output device.
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Hands the frame's starts, stops and master volume to the mix.
    void submit(const engine::Audio& audio);
    /// Holds or resumes the output, as the game pauses and resumes.
    void setPaused(bool paused);
    /// Whether a device is open and playing.
    bool isOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace desktop
