/*
 * Turns a contact into a dent on the struck object, taking place, direction and size from the
 * first contact point.
 */
#include "props/demomeshdeformer.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "props/deformablemesh.h"

namespace game {

void demomeshdeformer::onContactBegin(const engine::Contact& contact) {
    // The total impulse decides whether to dent, while the first point's own impulse sizes it. The
    // count check protects the read of points[0].
    if (glm::length(contact.impulse) < _minImpulse || contact.pointCount == 0)
        return;
    engine::SceneObject* other = contact.other.get();
    auto* target = other ? other->find<deformablemesh>() : nullptr;
    if (!target)
        return;
    const engine::ContactPoint& first = contact.points[0];
    float magnitude = glm::length(first.impulse);
    glm::vec3 direction = magnitude <= 0.00001f ? glm::vec3(0.0f) : first.impulse / magnitude;
    float amount = magnitude * _deformationMultiplier;
    // With the defaults, an impulse of 10 gives an amount of 0.1 and a radius of 0.25 + 0.1 × 0.2
    // = 0.27.
    target->Deform(first.point, -direction, amount, _radius + amount * _impulseRadiusMulitplier);
}

void demomeshdeformer::registerType() {
    engine::TypeRegistry::instance()
        .add<demomeshdeformer>("demomeshdeformer")
        .ENGINE_FIELD(_minImpulse)
        .ENGINE_FIELD(_radius)
        .ENGINE_FIELD(_impulseRadiusMulitplier)
        .ENGINE_FIELD(_deformationMultiplier);
}

} // namespace game
