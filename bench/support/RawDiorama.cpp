/*
 * Builds a diorama straight on a Bullet world and takes it down again. build creates the bodies
 * first, then the joints that link them by index. The world holds raw pointers to what shapes_,
 * objects_ and joints_ own, so clear has to undo build in a fixed order. build doesn't clear
 * first; a second call adds to what is there.
 */
#include "support/RawDiorama.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <algorithm>

namespace bench_support {
namespace {

using testing_support::DioramaBody;
using testing_support::DioramaShape;

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

std::unique_ptr<btCollisionShape> makeShape(const DioramaShape& shape) {
    switch (shape.kind) {
    case DioramaShape::Kind::Box:
        return std::make_unique<btBoxShape>(bt(shape.size * 0.5f));
    case DioramaShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(shape.radius);
    case DioramaShape::Kind::Capsule: {
        // Bullet wants the distance between the cap centres: height 2 and radius 0.5 give 1. A
        // height under twice the radius is clamped to 0, which makes a sphere.
        float between = std::max(0.0f, shape.height - 2.0f * shape.radius);
        if (shape.axis == 0)
            return std::make_unique<btCapsuleShapeX>(shape.radius, between);
        if (shape.axis == 2)
            return std::make_unique<btCapsuleShapeZ>(shape.radius, between);
        return std::make_unique<btCapsuleShape>(shape.radius, between);
    }
    }
    return nullptr;
}

// Sweeps a body that moves further in one step than its smallest half extent. A 1 x 0.4 x 2 box
// gets a threshold of 0.2 and a swept radius of 0.16, which fits inside it.
void enableSweeps(btRigidBody& body) {
    btVector3 low, high;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    btVector3 half = (high - low) * 0.5f;
    float smallest = std::min({half.x(), half.y(), half.z()});
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * 0.8f);
}

} // namespace

RawDiorama::RawDiorama() {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Read from the engine's PhysicsWorld, so that a change there applies here too.
    world_.getSolverInfo().m_numIterations = engine::PhysicsWorld::solverIterations;
}

RawDiorama::~RawDiorama() {
    clear();
}

void RawDiorama::build(const testing_support::Diorama& diorama) {
    // One entry per diorama body, null for those without mass, so joints may name just bodies of
    // positive mass.
    std::vector<btRigidBody*> byIndex;
    for (const DioramaBody& body : diorama.bodies) {
        shapes_.push_back(makeShape(body.shape));
        btCollisionShape* shape = shapes_.back().get();
        btTransform pose(btQuaternion(body.rotation.x, body.rotation.y, body.rotation.z, body.rotation.w),
                         bt(body.position));
        if (body.mass <= 0.0f) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape);
            object->setWorldTransform(pose);
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world_.addCollisionObject(object.get());
            objects_.push_back(std::move(object));
            byIndex.push_back(nullptr);
            continue;
        }
        btVector3 inertia(0, 0, 0);
        // Zero mass makes Bullet flag the body as static; the flags below swap that for kinematic.
        float mass = body.kinematic ? 0.0f : body.mass;
        if (!body.kinematic)
            shape->calculateLocalInertia(mass, inertia);
        auto rigid = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        rigid->setWorldTransform(pose);
        // The body was constructed without a motion state, so both transforms started at identity
        // and both need the pose.
        rigid->setInterpolationWorldTransform(pose);
        rigid->setDamping(0.0f, 0.05f);
        if (body.kinematic) {
            rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            enableSweeps(*rigid);
        }
        rigid->setLinearVelocity(bt(body.velocity));
        // The flags have to be set before this call, as Bullet picks the default collision filter
        // from them.
        world_.addRigidBody(rigid.get());
        byIndex.push_back(rigid.get());
        bodies_.push_back(rigid.get());
        objects_.push_back(std::move(rigid));
    }
    for (const testing_support::DioramaJoint& joint : diorama.joints) {
        btRigidBody& own = *byIndex[size_t(joint.body)];
        btRigidBody& other = *byIndex[size_t(joint.connected)];
        // x is the twist axis and y the first swing axis. They must be non-zero and perpendicular,
        // or the frame isn't a rotation.
        glm::vec3 x = glm::normalize(joint.axis), y = glm::normalize(joint.swingAxis), z = glm::cross(x, y);
        btTransform frame(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z), bt(joint.anchor));
        // The same joint frame seen from the other body, so the joint starts without error. With
        // unrotated bodies at x = 1 and x = 3 and an anchor of 1, it sits at world 2, which is -1
        // in the other.
        btTransform inOther = other.getWorldTransform().inverse() * own.getWorldTransform() * frame;
        auto constraint =
            std::make_unique<btGeneric6DofSpring2Constraint>(own, other, frame, inOther, RO_XYZ);
        constraint->setLinearLowerLimit(btVector3(0, 0, 0));
        constraint->setLinearUpperLimit(btVector3(0, 0, 0));
        for (int axis = 3; axis < 6; ++axis)
            constraint->setParam(BT_CONSTRAINT_STOP_ERP, engine::CharacterJoint::limitFirmness, axis);
        constraint->setAngularLowerLimit(btVector3(glm::radians(joint.lowTwist), -glm::radians(joint.swing1),
                                                   -glm::radians(joint.swing2)));
        constraint->setAngularUpperLimit(
            btVector3(glm::radians(joint.highTwist), glm::radians(joint.swing1), glm::radians(joint.swing2)));
        for (int axis = 3; axis < 6; ++axis)
            constraint->setBounce(axis, 0.0f);
        world_.addConstraint(constraint.get(), true);
        joints_.push_back(std::move(constraint));
    }
}

// Joints refer to bodies and bodies to shapes, so each is freed before what it refers to, and
// after it has left the world.
void RawDiorama::clear() {
    for (auto& joint : joints_)
        world_.removeConstraint(joint.get());
    for (auto& object : objects_)
        world_.removeCollisionObject(object.get());
    joints_.clear();
    objects_.clear();
    bodies_.clear();
    shapes_.clear();
}

void RawDiorama::wakeAll() {
    // The activation is forced, as Bullet otherwise skips kinematic bodies.
    for (btRigidBody* body : bodies_)
        body->activate(true);
}

} // namespace bench_support
