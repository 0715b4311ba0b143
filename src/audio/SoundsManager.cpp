#include "audio/SoundsManager.h"

#include "engine/TypeRegistry.h"

namespace game {

void SoundsManager::registerType() {
    engine::TypeRegistry::instance()
        .add<SoundsManager>("SoundsManager")
        .field("RagdollAudioSource", &SoundsManager::RagdollAudioSource)
        .field("HurdleAudioSource", &SoundsManager::HurdleAudioSource)
        .field("LoopAudioSource_1", &SoundsManager::LoopAudioSource_1)
        .field("SoundClips", &SoundsManager::SoundClips);
}

} // namespace game
