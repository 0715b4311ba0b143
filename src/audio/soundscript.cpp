/*
 * Enables the audio source when an object tagged "bullets" makes contact; a contact without
 * another object or a found source is ignored.
 */
#include "audio/soundscript.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace game {

void soundscript::onContactBegin(const engine::Contact& contact) {
    engine::SceneObject* other = contact.other.get();
    if (other && other->tag == "bullets" && auSource)
        auSource->setEnabled(true);
}

void soundscript::registerType() {
    engine::TypeRegistry::instance().add<soundscript>("soundscript");
}

} // namespace game
