#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <vector>

namespace game {

// The sound manager's channels and clip list. For now its data only.
class SoundsManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> RagdollAudioSource;
    engine::Ref<engine::AudioSource> HurdleAudioSource;
    engine::Ref<engine::AudioSource> LoopAudioSource_1;
    std::vector<engine::AudioClip> SoundClips;

    static void registerType();
};

} // namespace game
