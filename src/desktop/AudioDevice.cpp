#include "desktop/AudioDevice.h"

#include "desktop/AudioMixer.h"
#include "desktop/SoundSynth.h"
#include "desktop/internal/SdlFunctions.h"
#include "engine/Log.h"

namespace desktop {
namespace {

constexpr const char* silentRunLine = "no audio device; the game runs silent";

// ALSA prints a screenful to stderr when it finds no sound card; SDL tries it among its drivers.
// SDL loads the same libasound, so the quiet handler covers its attempts too.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

struct AudioDevice::Impl {
    AudioMixer mixer;
    SDL_AudioDeviceID device = 0;

    static void pull(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->mixer.mix(reinterpret_cast<float*>(stream),
                                            static_cast<size_t>(bytes) / sizeof(float));
    }
};

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {
    snd_lib_error_set_handler(&quietAlsaError);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::fault(silentRunLine);
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SoundSynth::sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = &Impl::pull;
    wanted.userdata = impl_.get();
    // No changes allowed: SDL converts to whatever the hardware wants.
    impl_->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (impl_->device == 0) {
        engine::Log::fault(silentRunLine);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(impl_->device, 0);
}

AudioDevice::~AudioDevice() {
    if (impl_->device == 0)
        return;
    SDL_CloseAudioDevice(impl_->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::submit(const engine::Audio& audio) {
    if (impl_->device != 0)
        impl_->mixer.apply(audio);
}

void AudioDevice::setPaused(bool paused) {
    if (impl_->device != 0)
        SDL_PauseAudioDevice(impl_->device, paused ? 1 : 0);
}

bool AudioDevice::isOpen() const {
    return impl_->device != 0;
}

} // namespace desktop
