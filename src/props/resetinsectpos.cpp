/*
 * Sets only the position of the entering object, leaving its rotation alone, and does nothing
 * while `newPos` is unset.
 */
#include "props/resetinsectpos.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace game {

void resetinsectpos::onTriggerEnter(engine::SceneObject& other) {
    if (other.tag == "stomach" && newPos)
        other.pose.setPosition(newPos->pose.position());
}

void resetinsectpos::registerType() {
    engine::TypeRegistry::instance().add<resetinsectpos>("resetinsectpos").ENGINE_FIELD(newPos);
}

} // namespace game
