/*
 * Forwards to the registerType of each audio component class, so that one call makes all six known
 * to the engine's type registry.
 */
#include "audio/AudioTypes.h"

#include "audio/ImpactSurface.h"
#include "audio/SoundToPlay.h"
#include "audio/SoundsManager.h"
#include "audio/VibrationManager.h"
#include "audio/playswordsound.h"
#include "audio/soundscript.h"

namespace game {

void registerAudioTypes() {
    SoundsManager::registerType();
    SoundToPlay::registerType();
    ImpactSurface::registerType();
    soundscript::registerType();
    playswordsound::registerType();
    VibrationManager::registerType();
}

} // namespace game
