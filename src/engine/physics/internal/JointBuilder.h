#pragma once

#include "engine/physics/internal/PhysicsObject.h"

class btDynamicsWorld;

namespace engine {
class CharacterJoint;
}

namespace engine::internal {

/// Makes the constraint of `record` once its bodies are in the world and adds it; false while a
/// body it needs is missing.
bool buildJoint(JointRecord& record, btDynamicsWorld& world);
/// Gives a character joint's constraint the joint's limits.
void applyLimits(const CharacterJoint& joint, btTypedConstraint& constraint);
/// The twist, swing 1 and swing 2 angles of a character joint's constraint, in degrees.
glm::vec3 measureAngles(btTypedConstraint& constraint);

} // namespace engine::internal
