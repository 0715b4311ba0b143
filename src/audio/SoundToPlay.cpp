/*
 * On its first frame, an object flagged for it hands its start sound to the sound manager reached
 * through the current LevelFlow.
 */
#include "audio/SoundToPlay.h"

#include "audio/SoundsManager.h"
#include "engine/TypeRegistry.h"
#include "game_core/LevelFlow.h"

namespace game {

void SoundToPlay::onFirstFrame() {
    if (!ShouldPlayATstart)
        return;
    // With no current level flow, or one without a sound manager, the object stays silent.
    LevelFlow* levelManager = LevelFlow::current.get();
    if (levelManager && levelManager->_soundManager)
        levelManager->_soundManager->startLoop(WhichSoundtoPlayAtStart);
}

void SoundToPlay::registerType() {
    engine::TypeRegistry::instance()
        .add<SoundToPlay>("SoundToPlay")
        .ENGINE_FIELD(_soundToPlayOnCollision)
        .ENGINE_FIELD(AnySoundToStop)
        .ENGINE_FIELD(Soundtostop)
        .ENGINE_FIELD(ShouldPlayATstart)
        .ENGINE_FIELD(WhichSoundtoPlayAtStart)
        .ENGINE_FIELD(isLoopSoundtoStop);
}

} // namespace game
