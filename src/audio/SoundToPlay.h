#pragma once

#include "audio/SoundType.h"
#include "engine/Component.h"

namespace game {

// Which sound a hit on this character or prop plays, whether its knock-out stops the loop
// channel, and which looping sound it starts with the level.
class SoundToPlay : public engine::Component {
public:
    SoundType _soundToPlayOnCollision = SoundType::RagdollDie;
    bool AnySoundToStop = false;
    SoundType Soundtostop = SoundType::RagdollDie;
    bool ShouldPlayATstart = false;
    SoundType WhichSoundtoPlayAtStart = SoundType::backgroundmusic;
    bool isLoopSoundtoStop = false;

    /// Starts the level sound, if this object has one; the last object to start one is heard.
    void onFirstFrame() override;

    static void registerType();
};

} // namespace game
