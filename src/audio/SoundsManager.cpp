#include "audio/SoundsManager.h"

#include "engine/TypeRegistry.h"

namespace game {

void SoundsManager::registerType() {
    engine::TypeRegistry::instance()
        .add<SoundsManager>("SoundsManager")
        .ENGINE_FIELD(RagdollAudioSource)
        .ENGINE_FIELD(HurdleAudioSource)
        .ENGINE_FIELD(LoopAudioSource_1)
        .ENGINE_FIELD(SoundClips);
}

} // namespace game
