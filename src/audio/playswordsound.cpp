/*
 * Plays the swing clip as a one-shot through a method registered under its name, and does nothing
 * while no audio source is set.
 */
#include "audio/playswordsound.h"

#include "engine/TypeRegistry.h"
#include "engine/audio/AudioSource.h"

namespace game {

void playswordsound::newswordSound1() {
    if (newswordSound)
        newswordSound->playOneShot(swordSound);
}

void playswordsound::registerType() {
    engine::TypeRegistry::instance()
        .add<playswordsound>("playswordsound")
        .ENGINE_FIELD(swordSound)
        .ENGINE_FIELD(newswordSound)
        .method("newswordSound1", &playswordsound::newswordSound1);
}

} // namespace game
