#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
} // namespace engine

namespace game {

// A weapon's swing sound, played when the weapon's animation calls for it.
class playswordsound : public engine::Component {
public:
    engine::AudioClip swordSound;
    engine::Ref<engine::AudioSource> newswordSound;

    /// Plays `swordSound` once on `newswordSound`.
    void newswordSound1();

    static void registerType();
};

} // namespace game
