/*
 * Reads every collision object of a Bullet world into a recipe, makes a twin from it in a second
 * world, then rebuilds the six-degree-of-freedom spring joints between the twins. Twins are filed
 * under the broadphase id of their source object, and rigid bodies also under the source's
 * address, which is how a joint finds its two ends. Objects therefore have to be copied before
 * joints, and joints taken out before objects. Shapes are borrowed from the source and must
 * outlive the copies.
 */
#include "support/BulletCopy.h"

#include "engine/physics/PhysicsWorld.h"

namespace bench_support {
namespace {

// A joint's flags say which of its limits keep their own error reduction; they have no accessor.
struct SixDofFlags : btGeneric6DofSpring2Constraint {
    // Naming the protected member through the derived struct is what C++ permits here. The result
    // is still a pointer to a member of the base class, so it applies to any joint without a cast.
    static int& of(btGeneric6DofSpring2Constraint& joint) { return joint.*(&SixDofFlags::m_flags); }
};

} // namespace

// The object must be in a world already: the group and mask are read from its broadphase proxy,
// which it has only there.
ObjectRecipe ObjectRecipe::of(const btCollisionObject& object) {
    ObjectRecipe recipe;
    recipe.shape = const_cast<btCollisionShape*>(object.getCollisionShape());
    recipe.transform = object.getWorldTransform();
    recipe.friction = object.getFriction();
    recipe.rollingFriction = object.getRollingFriction();
    recipe.spinningFriction = object.getSpinningFriction();
    recipe.restitution = object.getRestitution();
    recipe.contactThreshold = object.getContactProcessingThreshold();
    recipe.ccdThreshold = object.getCcdMotionThreshold();
    recipe.ccdRadius = object.getCcdSweptSphereRadius();
    recipe.collisionFlags = object.getCollisionFlags();
    recipe.activation = object.getActivationState();
    recipe.deactivationTime = object.getDeactivationTime();
    recipe.group = object.getBroadphaseHandle()->m_collisionFilterGroup;
    recipe.mask = object.getBroadphaseHandle()->m_collisionFilterMask;
    if (const btRigidBody* body = btRigidBody::upcast(&object)) {
        recipe.rigid = true;
        // Bullet stores inverses, with 0 for a body that forces cannot move. An inverse mass of
        // 0.5 gives 2, and 0 stays 0, which the constructor in make() again takes as static, with
        // no division by zero.
        recipe.mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
        const btVector3& inverse = body->getInvInertiaDiagLocal();
        // The same rule holds for each axis on its own, so an axis with no inverse inertia stays
        // locked in the copy.
        for (int axis = 0; axis < 3; ++axis)
            recipe.inertia[axis] = inverse[axis] > 0 ? 1 / inverse[axis] : 0;
        recipe.linearVelocity = body->getLinearVelocity();
        recipe.angularVelocity = body->getAngularVelocity();
        recipe.linearFactor = body->getLinearFactor();
        recipe.angularFactor = body->getAngularFactor();
        recipe.gravity = body->getGravity();
        recipe.linearDamping = body->getLinearDamping();
        recipe.angularDamping = body->getAngularDamping();
        recipe.linearSleep = body->getLinearSleepingThreshold();
        recipe.angularSleep = body->getAngularSleepingThreshold();
        recipe.bodyFlags = body->getFlags();
    }
    return recipe;
}

std::unique_ptr<btCollisionObject> ObjectRecipe::make() const {
    std::unique_ptr<btCollisionObject> made;
    if (rigid) {
        // With no motion state to ask, Bullet takes the start transform from the construction
        // info, hence the assignment below.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = transform;
        info.m_linearDamping = linearDamping;
        info.m_angularDamping = angularDamping;
        info.m_friction = friction;
        info.m_rollingFriction = rollingFriction;
        info.m_spinningFriction = spinningFriction;
        info.m_restitution = restitution;
        info.m_linearSleepingThreshold = linearSleep;
        info.m_angularSleepingThreshold = angularSleep;
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(linearVelocity);
        body->setAngularVelocity(angularVelocity);
        body->setLinearFactor(linearFactor);
        body->setAngularFactor(angularFactor);
        // Replaces the flags the constructor chose by itself, so that gyroscopic and gravity
        // handling match the source.
        body->setFlags(bodyFlags);
        made = std::move(body);
    } else {
        made = std::make_unique<btCollisionObject>();
        made->setCollisionShape(shape);
        made->setWorldTransform(transform);
        made->setFriction(friction);
        made->setRollingFriction(rollingFriction);
        made->setSpinningFriction(spinningFriction);
        made->setRestitution(restitution);
    }
    // On a plain collision object setWorldTransform leaves the interpolation transform alone, so
    // it is set here for both kinds.
    made->setInterpolationWorldTransform(transform);
    made->setContactProcessingThreshold(contactThreshold);
    made->setCcdMotionThreshold(ccdThreshold);
    made->setCcdSweptSphereRadius(ccdRadius);
    // Has to come before the object enters a world, since addRigidBody looks at the static and
    // kinematic flags to decide how to treat the body.
    made->setCollisionFlags(collisionFlags);
    // Forced, so the state is taken whatever the present one is: a body asleep in the source
    // starts asleep here.
    made->forceActivationState(activation);
    made->setDeactivationTime(deactivationTime);
    return made;
}

// Rigid bodies go in through addRigidBody so that the world also integrates them; a plain object,
// such as a trigger, is only tested for contacts.
void ObjectRecipe::add(btDiscreteDynamicsWorld& world, btCollisionObject& made) const {
    if (auto* body = btRigidBody::upcast(&made)) {
        world.addRigidBody(body, group, mask);
        body->setGravity(gravity); // adding gives the world's
    } else {
        world.addCollisionObject(&made, group, mask);
    }
}

// Both directions must agree: group 1 with mask 2 meets group 2 with mask 1, but not group 2 with
// mask 2, as 1 & 2 is 0. Of the pairs left, one is dropped only if both objects are static or
// kinematic and both respond to contacts, so a kinematic platform ignores a static floor while a
// trigger in place of either is kept.
bool BulletCopy::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
    return !first->isStaticOrKinematicObject() || !second->isStaticOrKinematicObject() ||
           !first->hasContactResponse() || !second->hasContactResponse();
}

BulletCopy::BulletCopy() {
    // Holds until the first copy(), which replaces the whole solver info with the source's.
    world_.getSolverInfo().m_numIterations = engine::PhysicsWorld::solverIterations;
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
}

BulletCopy::~BulletCopy() {
    // The objects and joints are declared after the world and so are destroyed before it. Bullet's
    // world destructor walks the objects it still holds, so it has to be emptied while they are
    // alive.
    clear();
}

void BulletCopy::copy(btDiscreteDynamicsWorld& source) {
    clear();
    world_.setGravity(source.getGravity());
    world_.getSolverInfo() = source.getSolverInfo();
    btCollisionObjectArray& objects = source.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        add(objects[i]->getBroadphaseHandle()->m_uniqueId, ObjectRecipe::of(*objects[i]));
        // The upcast gives null for an object that is not a rigid body; such an object gets no
        // entry, as no joint can hold it.
        if (auto* body = btRigidBody::upcast(objects[i]))
            bodyCopies_[body] = btRigidBody::upcast(copyOf(objects[i]->getBroadphaseHandle()->m_uniqueId));
    }
    // Runs after the loop above has filled bodyCopies_, where each joint looks up its ends.
    for (int i = 0; i < source.getNumConstraints(); ++i)
        copyJoint(*source.getConstraint(i));
}

// Joints of other types are passed over, and so is one whose second body has no copy.
void BulletCopy::copyJoint(btTypedConstraint& joint) {
    if (joint.getConstraintType() != D6_SPRING_2_CONSTRAINT_TYPE)
        return;
    auto& source = static_cast<btGeneric6DofSpring2Constraint&>(joint);
    // A joint that ties one body to the world has Bullet's shared fixed body as its first end.
    // That body is in no world, so it is not found here and the one-body constructor is used.
    auto a = bodyCopies_.find(&source.getRigidBodyA());
    auto b = bodyCopies_.find(&source.getRigidBodyB());
    if (b == bodyCopies_.end())
        return;
    auto copy = a == bodyCopies_.end() ? std::make_unique<btGeneric6DofSpring2Constraint>(
                                             *b->second, source.getFrameOffsetB(), source.getRotationOrder())
                                       : std::make_unique<btGeneric6DofSpring2Constraint>(
                                             *a->second, *b->second, source.getFrameOffsetA(),
                                             source.getFrameOffsetB(), source.getRotationOrder());
    // The one-body constructor works out the first frame from where the body stands now. If the
    // body has moved since the source joint was made, that would shift the anchor, so the source's
    // own frames are put back.
    copy->setFrames(source.getFrameOffsetA(), source.getFrameOffsetB());
    *copy->getTranslationalLimitMotor() = *source.getTranslationalLimitMotor();
    for (int axis = 0; axis < 3; ++axis)
        *copy->getRotationalLimitMotor(axis) = *source.getRotationalLimitMotor(axis);
    SixDofFlags::of(*copy) = SixDofFlags::of(source);
    copy->setBreakingImpulseThreshold(source.getBreakingImpulseThreshold());
    copy->setEnabled(source.isEnabled());
    copy->setOverrideNumSolverIterations(source.getOverrideNumSolverIterations());
    // The second argument stops the two joined bodies from colliding with each other, and is given
    // for every copied joint.
    world_.addConstraint(copy.get(), true);
    joints_.push_back(std::move(copy));
}

void BulletCopy::clear() {
    // Joints go first because taking one out of the world also touches the bodies it joins, which
    // must still exist.
    for (auto& joint : joints_)
        world_.removeConstraint(joint.get());
    joints_.clear();
    for (auto& [id, object] : objects_)
        world_.removeCollisionObject(object.get());
    objects_.clear();
    bodyCopies_.clear();
}

btCollisionObject* BulletCopy::copyOf(int uniqueId) const {
    auto found = objects_.find(uniqueId);
    return found == objects_.end() ? nullptr : found->second.get();
}

// Expects an id that has no copy yet; to replace an object, call remove() with its id first.
void BulletCopy::add(int uniqueId, const ObjectRecipe& recipe) {
    std::unique_ptr<btCollisionObject> made = recipe.make();
    recipe.add(world_, *made);
    objects_[uniqueId] = std::move(made);
}

void BulletCopy::remove(int uniqueId) {
    auto found = objects_.find(uniqueId);
    if (found == objects_.end())
        return;
    // The world holds a bare pointer, so it lets go of the object before the map deletes it.
    world_.removeCollisionObject(found->second.get());
    objects_.erase(found);
}

} // namespace bench_support
