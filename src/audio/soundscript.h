#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"

namespace game {

// A prop's sound that starts when a bullet first touches it: the contact enables the audio source
// on the same object, which plays as it is enabled when its data says so. Later contacts change
// nothing while it stays enabled.
class soundscript : public engine::Component {
public:
    engine::Ref<engine::AudioSource> auSource;

    void onFirstFrame() override { auSource = object().find<engine::AudioSource>(); }
    void onContactBegin(const engine::Contact& contact) override;

    static void registerType();
};

} // namespace game
