/*
 * Turns joint components into Bullet constraints between bodies already in the world. buildJoint
 * looks up the bodies, picks the constraint by the joint's type and adds it to the world. Both
 * kinds use Bullet's six-axis spring constraint: a character joint locks the linear axes and
 * limits the angular ones, while a spring frees all six and pulls along the linear ones. Anchors
 * are scaled and then measured from the centre of mass, since that is where Bullet puts a body's
 * origin.
 */
#include "engine/physics/internal/JointBuilder.h"

#include "engine/SceneObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

namespace engine::internal {
namespace {

const PhysicsObject& entryOf(const btRigidBody& body) {
    return *static_cast<const PhysicsObject*>(body.getUserPointer());
}

// Null for no body, a body without an entry, or an entry not yet in the world; buildJoint treats
// these alike.
btRigidBody* placed(RigidBody* body) {
    PhysicsObject* entry = body ? body->physicsEntry() : nullptr;
    return entry && entry->inWorld ? entry->rigid() : nullptr;
}

// The joint's frame in its own body: at the anchor, x along the twist axis, y along the swing axis.
btTransform ownFrame(const Joint& joint, const glm::vec3& axis, const glm::vec3& swingAxis,
                     const PhysicsObject& own) {
    glm::vec3 x = glm::normalize(axis);
    // Removes the part of the swing axis that lies along x, so the frame stays square: x (1, 0, 0)
    // with swing axis (1, 1, 0) gives y (0, 1, 0). If nothing is left the two were parallel, and y
    // comes from a world axis that is not close to x.
    glm::vec3 y = swingAxis - x * glm::dot(swingAxis, x);
    y = glm::length(y) < 1e-6f
            ? glm::normalize(glm::cross(x, glm::abs(x.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)))
            : glm::normalize(y);
    glm::vec3 z = glm::cross(x, y);
    // Bullet takes the matrix row by row, so x, y and z end up as its columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    glm::vec3 anchor = joint.anchor() * worldScale(joint.object().pose) - own.massCentre;
    return btTransform(basis, toBullet(anchor));
}

std::unique_ptr<btTypedConstraint> makeCharacterJoint(const CharacterJoint& joint, btRigidBody& own,
                                                      btRigidBody* other) {
    btTransform frame = ownFrame(joint, joint.axis(), joint.swingAxis(), entryOf(own));
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    if (other) {
        // The same frame seen from the other body, so the two coincide now and the pose at
        // building becomes the zero of all three angles. Bodies already bent by 30 degrees when
        // joined measure 0.
        btTransform inOther = other->getWorldTransform().inverse() * own.getWorldTransform() * frame;
        constraint = std::make_unique<btGeneric6DofSpring2Constraint>(own, *other, frame, inOther, RO_XYZ);
    } else {
        constraint = std::make_unique<btGeneric6DofSpring2Constraint>(own, frame, RO_XYZ);
    }
    // Equal limits lock an axis, which holds the two anchors together.
    constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    // Limits pushed back firmly, so a hard hit does not bend a limb far past them.
    for (int axis = 3; axis < 6; ++axis)
        constraint->setParam(BT_CONSTRAINT_STOP_ERP, CharacterJoint::limitFirmness, axis);
    applyLimits(joint, *constraint);
    return constraint;
}

std::unique_ptr<btTypedConstraint> makeSpring(const SpringJoint& joint, btRigidBody& own,
                                              btRigidBody& other) {
    btTransform frame(btQuaternion::getIdentity(),
                      toBullet(joint.anchor() * worldScale(joint.object().pose) - entryOf(own).massCentre));
    btTransform inOther(btQuaternion::getIdentity(),
                        toBullet(joint.connectedAnchor() * worldScale(joint.connectedBody()->object().pose) -
                                 entryOf(other).massCentre));
    auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(own, other, frame, inOther, RO_XYZ);
    // A lower limit above the upper one leaves an axis free.
    constraint->setLinearLowerLimit(btVector3(1, 1, 1));
    constraint->setLinearUpperLimit(btVector3(-1, -1, -1));
    constraint->setAngularLowerLimit(btVector3(1, 1, 1));
    constraint->setAngularUpperLimit(btVector3(-1, -1, -1));
    for (int axis = 0; axis < 3; ++axis) {
        constraint->enableSpring(axis, true);
        // False stops Bullet from lowering the stiffness, and below the damping, to suit the time
        // step. At stiffness 10, anchors 0.5 m apart along an axis are pulled with 5 N before
        // damping.
        constraint->setStiffness(axis, joint.spring(), false);
        constraint->setDamping(axis, joint.damper(), false);
        constraint->setEquilibriumPoint(axis, 0.0f);
    }
    return constraint;
}

} // namespace

bool buildJoint(JointRecord& record, btDynamicsWorld& world) {
    Joint& joint = *record.joint;
    btRigidBody* own = placed(joint.object().find<RigidBody>());
    RigidBody* connected = joint.connectedBody();
    btRigidBody* other = placed(connected);
    // A connected body that is set but not placed means waiting; none set is a valid joint. The
    // record stays dirty until this check passes.
    if (!own || (connected && !other))
        return false;
    record.dirty = false;
    if (auto* character = dynamic_cast<CharacterJoint*>(&joint))
        record.constraint = makeCharacterJoint(*character, *own, other);
    else if (auto* spring = dynamic_cast<SpringJoint*>(&joint); spring && other)
        record.constraint = makeSpring(*spring, *own, *other);
    // An unconnected spring gets no constraint yet still counts as built. The true flag turns off
    // collisions between the linked bodies.
    if (record.constraint)
        world.addConstraint(record.constraint.get(), true);
    return true;
}

void applyLimits(const CharacterJoint& joint, btTypedConstraint& constraint) {
    // The cast is unchecked, so the constraint must be one made for a character joint.
    auto& sixDof = static_cast<btGeneric6DofSpring2Constraint&>(constraint);
    float lowTwist = glm::radians(joint.lowTwistLimit().angle),
          highTwist = glm::radians(joint.highTwistLimit().angle);
    float swing1 = glm::radians(std::abs(joint.swing1Limit().angle));
    float swing2 = glm::radians(std::abs(joint.swing2Limit().angle));
    // Bullet reads a lower limit above the upper as a free axis, so the twist limits are put in
    // order: 40 and -20 become -20 to 40. A swing limit of 30 or -30 allows -30 to 30.
    sixDof.setAngularLowerLimit(btVector3(std::min(lowTwist, highTwist), -swing1, -swing2));
    sixDof.setAngularUpperLimit(btVector3(std::max(lowTwist, highTwist), swing1, swing2));
    // An axis has one bounce for both its ends, so the twist takes the larger.
    sixDof.setBounce(3, std::max(joint.lowTwistLimit().bounciness, joint.highTwistLimit().bounciness));
    sixDof.setBounce(4, joint.swing1Limit().bounciness);
    sixDof.setBounce(5, joint.swing2Limit().bounciness);
}

glm::vec3 measureAngles(btTypedConstraint& constraint) {
    auto& sixDof = static_cast<btGeneric6DofSpring2Constraint&>(constraint);
    // getAngle returns values stored by the last calculation, so they are refreshed from the
    // bodies' present transforms first.
    sixDof.calculateTransforms();
    return glm::degrees(glm::vec3(sixDof.getAngle(0), sixDof.getAngle(1), sixDof.getAngle(2)));
}

} // namespace engine::internal
