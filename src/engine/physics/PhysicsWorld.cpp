#include "engine/physics/PhysicsWorld.h"

#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletWorldAccess.h"
#include "engine/physics/internal/Casts.h"
#include "engine/physics/internal/ContactCollector.h"
#include "engine/physics/internal/DebugLines.h"
#include "engine/physics/internal/JointBuilder.h"
#include "engine/physics/internal/PathSweeper.h"
#include "engine/physics/internal/PhysicsObject.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/render/Mesh.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cassert>
#include <chrono>

namespace engine {

using internal::Mobility;
using internal::PhysicsObject;
using internal::toBullet;
using internal::toGlm;

namespace internal {

btRigidBody* PhysicsObject::rigid() const {
    return body ? static_cast<btRigidBody*>(object.get()) : nullptr;
}

namespace {

const PhysicsObject* entryOf(const btCollisionObject* object) {
    return static_cast<const PhysicsObject*>(object->getUserPointer());
}

// Two static objects never make a pair; a trigger pairs with anything that moves; otherwise one
// party must be dynamic. The layer matrix has the last word.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const std::array<LayerMask, physicsLayerCount>& matrix) : matrix_(matrix) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        auto* a = entryOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        auto* b = entryOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (!a || !b || !a->touches() || !b->touches())
            return false;
        bool dynamic = a->mobility == Mobility::Dynamic || b->mobility == Mobility::Dynamic;
        bool sensed = (a->trigger || b->trigger) &&
                      (a->mobility != Mobility::Static || b->mobility != Mobility::Static);
        return (dynamic || sensed) && (matrix_[a->layer] & layerBit(b->layer));
    }

private:
    const std::array<LayerMask, physicsLayerCount>& matrix_;
};

} // namespace
} // namespace internal

namespace {

// The pose sync and the write-back spend most of their time on the first touch of each entry, so
// the entry a few places ahead is fetched while this one is handled.
template <class Entries> void fetchAhead(const Entries& entries, size_t index) {
    constexpr size_t ahead = 4;
    if (index + ahead < entries.size())
        __builtin_prefetch(&*entries[index + ahead]);
}

// Bullet writes its whole contact and pair pools when the world is made (4096 of each by default,
// 4.5 MB before the first frame). The 120 levels played through hold at most 124 contacts and 305
// pairs at once, forty fallen characters 1175 and 1574; past the pool Bullet takes more from the heap.
btDefaultCollisionConstructionInfo pooledContacts() {
    constexpr int poolSize = 2048;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = poolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = poolSize;
    return info;
}

// What the sync writes of a Bullet object (its transform, its revision) is spread over the
// object's first lines.
void prefetchBullet(const btCollisionObject& object) {
    const char* start = reinterpret_cast<const char*>(&object);
    for (size_t offset = 0; offset < sizeof(btCollisionObject); offset += 64)
        __builtin_prefetch(start + offset);
}

} // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Host& world, const std::array<LayerMask, physicsLayerCount>& matrix)
        : world(world), filter(matrix), contacts(world) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        dynamics.getSolverInfo().m_numIterations = solverIterations;
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setDebugDrawer(&debugDrawer);
    }
    ~Impl() {
        for (auto& record : joints)
            if (record->constraint)
                dynamics.removeConstraint(record->constraint.get());
        for (auto& entry : objects)
            if (entry->inWorld)
                dynamics.removeCollisionObject(entry->object.get());
    }

    Host& world;
    btDefaultCollisionConfiguration configuration{pooledContacts()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    internal::PairFilter filter;
    internal::ContactCollector contacts;
    internal::PathSweeper sweeper;
    internal::DebugLines debugDrawer;

    std::vector<std::unique_ptr<PhysicsObject>> objects; // in the order they were added
    std::vector<std::unique_ptr<PhysicsObject>> parked;  // bodies of pooled instances, out of the world
    std::vector<PhysicsObject*> writeOrder;              // the bodies, shallowest first
    std::vector<PhysicsObject*> joining;                 // bodies added since, not yet in it
    bool orderDirty = false;                             // a body moved to another parent
    size_t parkedColliders = 0;                          // the colliders the parked bodies keep
    std::vector<Collider*> colliders;                    // in the order they were added
    std::vector<Collider*> due;                          // the colliders to place at the next pass
    std::vector<Collider*> placing;                      // those of the pass under way
    std::uint64_t collidersAdded = 0;
    std::vector<MeshCollider*> meshColliders;
    std::vector<std::unique_ptr<internal::JointRecord>> joints;
    bool placementsDue = false;
    bool shapesDirty = false;
    bool jointsDirty = false;
    int nextSerial = 1;

    // Every waiting body may come back at once, and coming back takes no memory.
    void roomForParked() {
        objects.reserve(objects.size() + parked.size());
        writeOrder.reserve(writeOrder.size() + parked.size());
        joining.reserve(parked.size());
        colliders.reserve(colliders.size() + parkedColliders);
        due.reserve(due.size() + parkedColliders);
        placing.reserve(due.capacity());
    }
    // The waiting bodies are kept in no order: the last fills the place of the one taken.
    std::unique_ptr<PhysicsObject> takeParked(PhysicsObject& entry) {
        parkedColliders -= entry.colliders.size();
        std::unique_ptr<PhysicsObject> taken = std::move(parked[entry.parkedAt]);
        if (entry.parkedAt + 1 < parked.size()) {
            parked[entry.parkedAt] = std::move(parked.back());
            parked[entry.parkedAt]->parkedAt = entry.parkedAt;
        }
        parked.pop_back();
        return taken;
    }

    // Only colliders in the world are placed; one out of it is marked when it comes back.
    void markDue(Collider& collider) {
        if (!collider.addedAt_ || collider.placementDue_)
            return;
        collider.placementDue_ = placementsDue = true;
        due.push_back(&collider);
    }

    PhysicsObject& newObject() {
        objects.push_back(std::make_unique<PhysicsObject>());
        objects.back()->serial = nextSerial++;
        shapesDirty = true;
        return *objects.back();
    }
    void markShape(PhysicsObject& entry) {
        entry.shapeDirty = true;
        entry.shapeKept = false;
        shapesDirty = true;
    }
    void erase(PhysicsObject& entry) {
        leaveWorld(entry);
        leaveOrder(entry);
        std::erase_if(objects, [&](const auto& candidate) { return candidate.get() == &entry; });
    }
    void leaveOrder(PhysicsObject& entry) {
        std::erase(writeOrder, &entry);
        std::erase(joining, &entry);
    }
    void leaveWorld(PhysicsObject& entry) {
        if (!entry.inWorld)
            return;
        if (btRigidBody* rigid = entry.rigid())
            dynamics.removeRigidBody(rigid);
        else
            dynamics.removeCollisionObject(entry.object.get());
        entry.inWorld = false;
    }
    void enterWorld(PhysicsObject& entry, const std::array<LayerMask, physicsLayerCount>& matrix) {
        if (entry.inWorld)
            return;
        int group = int(layerBit(entry.layer)), mask = int(matrix[entry.layer]);
        if (btRigidBody* rigid = entry.rigid())
            dynamics.addRigidBody(rigid, group, mask);
        else
            dynamics.addCollisionObject(entry.object.get(), group, mask);
        entry.inWorld = true;
        if (entry.body)
            applyGravity(entry);
    }
    void applyGravity(PhysicsObject& entry) {
        btRigidBody* rigid = entry.rigid();
        bool pulled = entry.body->usesGravity() && !entry.body->kinematic();
        rigid->setFlags(pulled ? rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(pulled ? dynamics.getGravity() : btVector3(0, 0, 0));
    }

    // Every constraint enters the world with its bodies' collisions between them switched off, so
    // Bullet counts it on both bodies: a body without any needs no search of the joints.
    static bool jointed(const btRigidBody* rigid) { return rigid->getNumConstraintRefs() > 0; }

    // Constraints on a body must leave the world with it and come back with it.
    std::vector<btTypedConstraint*> detachConstraints(btRigidBody* rigid) {
        std::vector<btTypedConstraint*> detached;
        if (!jointed(rigid))
            return detached;
        for (auto& record : joints)
            if (btTypedConstraint* constraint = record->constraint.get();
                constraint &&
                (&constraint->getRigidBodyA() == rigid || &constraint->getRigidBodyB() == rigid)) {
                dynamics.removeConstraint(constraint);
                detached.push_back(constraint);
            }
        return detached;
    }
    // A body whose centre of mass moved by `shift` keeps its joints where they were on its object.
    void moveJointFrames(btRigidBody* rigid, const std::vector<btTypedConstraint*>& constraints,
                         const glm::vec3& shift) {
        btTransform back(btQuaternion::getIdentity(), toBullet(-shift));
        for (btTypedConstraint* constraint : constraints) {
            auto& joint = static_cast<btGeneric6DofSpring2Constraint&>(*constraint);
            btTransform a = joint.getFrameOffsetA(), b = joint.getFrameOffsetB();
            if (&joint.getRigidBodyA() == rigid)
                a = back * a;
            if (&joint.getRigidBodyB() == rigid)
                b = back * b;
            joint.setFrames(a, b);
        }
    }
    void reattach(const std::vector<btTypedConstraint*>& constraints) {
        for (btTypedConstraint* constraint : constraints)
            dynamics.addConstraint(constraint, true);
    }
    void dropConstraintsOn(btRigidBody* rigid) {
        if (!jointed(rigid))
            return;
        for (auto& record : joints)
            if (btTypedConstraint* constraint = record->constraint.get();
                constraint &&
                (&constraint->getRigidBodyA() == rigid || &constraint->getRigidBodyB() == rigid)) {
                dynamics.removeConstraint(constraint);
                record->constraint.reset();
                record->dirty = true;
                jointsDirty = true;
            }
    }
};

PhysicsWorld::PhysicsWorld(Host& host) {
    matrix_.fill(allLayers);
    impl_ = std::make_unique<Impl>(host, matrix_);
}

PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld& internal::BulletWorldAccess::of(PhysicsWorld& physics) {
    return physics.impl_->dynamics;
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->dynamics.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    impl_->dynamics.setGravity(toBullet(gravity));
    for (auto& entry : impl_->objects)
        if (entry->body && entry->inWorld)
            impl_->applyGravity(*entry);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return (matrix_[a] & layerBit(b)) != 0;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (layersCollide(a, b) == collide)
        return;
    matrix_[a] = collide ? matrix_[a] | layerBit(b) : matrix_[a] & ~layerBit(b);
    matrix_[b] = collide ? matrix_[b] | layerBit(a) : matrix_[b] & ~layerBit(a);
    // Pairs already found were let through by the old matrix; find them again.
    for (auto& entry : impl_->objects)
        if (entry->inWorld && (entry->layer == a || entry->layer == b)) {
            impl_->leaveWorld(*entry);
            impl_->enterWorld(*entry, matrix_);
        }
}

int PhysicsWorld::objectCount() const {
    return impl_->dynamics.getNumCollisionObjects();
}

// ---- registration -----------------------------------------------------------------------------

void PhysicsWorld::add(RigidBody& body) {
    if (body.entry_) {
        unpark(*body.entry_);
        return;
    }
    PhysicsObject& entry = impl_->newObject();
    entry.body = &body;
    entry.owner = &body.object();
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, nullptr);
    entry.object = std::make_unique<btRigidBody>(info);
    entry.object->setUserPointer(&entry);
    body.entry_ = &entry;
    impl_->joining.push_back(&entry);
    markPlacementsDue(body.object());
}

void PhysicsWorld::remove(RigidBody& body) {
    PhysicsObject* entry = body.entry_;
    if (!entry)
        return;
    impl_->dropConstraintsOn(entry->rigid());
    if (entry->carriesTriggers)
        for (auto& other : impl_->objects)
            if (other->triggerBody == &body)
                other->triggerBody = nullptr;
    impl_->contacts.forget(entry->serial);
    markPlacementsDue(body.object());
    if (body.object().returningToPool()) {
        park(*entry);
        return;
    }
    for (Collider* collider : entry->colliders)
        collider->entry_ = nullptr;
    body.entry_ = nullptr;
    impl_->erase(*entry);
}

// A pooled body leaves the world with its Bullet body, shapes and colliders kept for its next use;
// one that goes before its first step is built first, so that its next use builds nothing.
void PhysicsWorld::park(PhysicsObject& entry) {
    if (entry.shapeDirty)
        refreshDue();
    impl_->leaveWorld(entry);
    entry.parked = true;
    impl_->leaveOrder(entry);
    auto found = std::find_if(impl_->objects.begin(), impl_->objects.end(),
                              [&](const auto& candidate) { return candidate.get() == &entry; });
    entry.parkedAt = impl_->parked.size();
    impl_->parkedColliders += entry.colliders.size();
    impl_->parked.push_back(std::move(*found));
    impl_->objects.erase(found);
    impl_->roomForParked();
}

// Back as a new body would come, last in the order of adding: a Bullet body made afresh in the same
// memory, which takes the kept shapes at the next rebuild if its colliders are as they were built
// (the template's values are back in them by now).
void PhysicsWorld::unpark(PhysicsObject& entry) {
    assert(entry.parked && "a body added twice");
    impl_->objects.push_back(impl_->takeParked(entry));
    entry.parked = false;
    entry.serial = impl_->nextSerial++;
    btRigidBody* rigid = entry.rigid();
    btCollisionShape* shape = rigid->getCollisionShape();
    rigid->~btRigidBody();
    new (rigid) btRigidBody(btRigidBody::btRigidBodyConstructionInfo(entry.body->mass(), nullptr, nullptr));
    rigid->setCollisionShape(shape);
    rigid->setUserPointer(&entry);
    bool kept = entry.object->getCollisionShape() && entry.builtFrom.size() == entry.colliders.size() &&
                std::equal(entry.colliders.begin(), entry.colliders.end(), entry.builtFrom.begin(),
                           [](const Collider* collider, const internal::BuiltCollider& built) {
                               return built == internal::BuiltCollider{collider->shape(), collider->center(),
                                                                       collider->trigger()};
                           });
    impl_->markShape(entry);
    entry.shapeKept = kept;
    impl_->joining.push_back(&entry);
    markPlacementsDue(*entry.owner);
}

// Its colliders go with it: a body waits only with the colliders of its own pooled instance.
void PhysicsWorld::discard(RigidBody& body) {
    if (body.entry_->parked)
        impl_->takeParked(*body.entry_);
    body.entry_ = nullptr;
}

void PhysicsWorld::add(Collider& collider) {
    impl_->colliders.push_back(&collider);
    if (auto* mesh = dynamic_cast<MeshCollider*>(&collider))
        impl_->meshColliders.push_back(mesh);
    collider.addedAt_ = ++impl_->collidersAdded;
    impl_->markDue(collider);
}

void PhysicsWorld::remove(Collider& collider) {
    std::erase(impl_->colliders, &collider);
    std::erase(impl_->meshColliders, &collider);
    if (collider.placementDue_)
        std::erase(impl_->due, &collider);
    collider.placementDue_ = false;
    collider.addedAt_ = 0;
    if (PhysicsObject* entry = collider.entry_;
        entry && entry->body && entry->owner->returningToPool() && collider.object().returningToPool())
        return; // stays part of its pooled body's shape
    if (PhysicsObject* entry = collider.entry_) {
        if (entry->lone) {
            impl_->contacts.forget(entry->serial);
            impl_->erase(*entry);
        } else {
            std::erase(entry->colliders, &collider);
            impl_->markShape(*entry);
        }
        collider.entry_ = nullptr;
    }
}

void PhysicsWorld::markChanged(Collider& collider) {
    if (collider.entry_)
        impl_->markShape(*collider.entry_);
    impl_->markDue(collider);
}

// A body coming or going changes the nearest body of the colliders at and below its object only.
void PhysicsWorld::markPlacementsDue(SceneObject& subtree) {
    for (const auto& component : subtree.components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()))
            impl_->markDue(*collider);
    for (Pose* child : subtree.pose.children())
        markPlacementsDue(child->object());
}

// A new parent may give the colliders at and below the object another nearest body, and the
// bodies there another depth.
void PhysicsWorld::reparented(SceneObject& subtree) {
    markPlacementsDue(subtree);
    if (subtree.findInChildren<RigidBody>())
        impl_->orderDirty = true;
}

void PhysicsWorld::add(Joint& joint) {
    impl_->joints.push_back(std::make_unique<internal::JointRecord>());
    impl_->joints.back()->joint = &joint;
    joint.record_ = impl_->joints.back().get();
    impl_->jointsDirty = true;
}

void PhysicsWorld::remove(Joint& joint) {
    if (!joint.record_)
        return;
    if (joint.record_->constraint)
        impl_->dynamics.removeConstraint(joint.record_->constraint.get());
    std::erase_if(impl_->joints, [&](const auto& record) { return record.get() == joint.record_; });
    joint.record_ = nullptr;
}

void PhysicsWorld::markChanged(Joint& joint) {
    if (!joint.record_)
        return;
    if (joint.record_->constraint) {
        impl_->dynamics.removeConstraint(joint.record_->constraint.get());
        joint.record_->constraint.reset();
    }
    joint.record_->dirty = true;
    impl_->jointsDirty = true;
}

void PhysicsWorld::applyLimits(CharacterJoint& joint) {
    if (joint.record_ && joint.record_->constraint)
        internal::applyLimits(joint, *joint.record_->constraint);
}

glm::vec3 PhysicsWorld::jointAngles(const CharacterJoint& joint) const {
    if (!joint.record_ || !joint.record_->constraint)
        return glm::vec3(0.0f);
    return internal::measureAngles(*joint.record_->constraint);
}

// ---- body settings ----------------------------------------------------------------------------

namespace {

btVector3 freeAxes(int frozen, int xBit) {
    return btVector3(frozen & xBit ? 0.0f : 1.0f, frozen & (xBit << 1) ? 0.0f : 1.0f,
                     frozen & (xBit << 2) ? 0.0f : 1.0f);
}

// Continuous collision for bodies that move more than about their own size in one step: the
// sweep only runs for them, so slow bodies pay nothing.
void enableSweeps(btRigidBody& rigid) {
    btVector3 low, high;
    rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    btVector3 half = (high - low) * 0.5f;
    float smallest = std::min({half.x(), half.y(), half.z()});
    if (smallest <= 0.0f || smallest > 1e6f)
        return;
    rigid.setCcdMotionThreshold(smallest);
    rigid.setCcdSweptSphereRadius(smallest * 0.8f);
}

} // namespace

void PhysicsWorld::applySettings(RigidBody& body) {
    PhysicsObject* entry = body.entry_;
    if (!entry || !entry->object->getCollisionShape()) // the first rebuild applies them
        return;
    btRigidBody* rigid = entry->rigid();
    if (body.kinematic()) {
        rigid->setMassProps(0.0f, btVector3(0, 0, 0));
        rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->forceActivationState(DISABLE_DEACTIVATION);
        entry->mobility = Mobility::Moving;
    } else {
        float mass = std::max(body.mass(), 1e-6f);
        btVector3 inertia(0, 0, 0);
        if (entry->touches())
            rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
        rigid->setMassProps(mass, inertia);
        rigid->setCollisionFlags(rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (rigid->getActivationState() == DISABLE_DEACTIVATION)
            rigid->forceActivationState(ACTIVE_TAG);
        rigid->activate(true);
        entry->mobility = Mobility::Dynamic;
        enableSweeps(*rigid);
    }
    rigid->updateInertiaTensor();
    rigid->setDamping(body.linearDamping(), body.angularDamping());
    rigid->setLinearFactor(freeAxes(body.frozen(), Freeze::PositionX));
    rigid->setAngularFactor(freeAxes(body.frozen(), Freeze::RotationX));
    if (entry->inWorld)
        impl_->applyGravity(*entry);
}

// The body leaves the world and comes back, so Bullet files it anew as moving or pushed; it
// starts from its object's present pose and at rest, so it does not jump.
void PhysicsWorld::applyKinematic(RigidBody& body) {
    PhysicsObject* entry = body.entry_;
    if (!entry || !entry->object->getCollisionShape())
        return;
    btRigidBody* rigid = entry->rigid();
    bool wasIn = entry->inWorld;
    std::vector<btTypedConstraint*> constraints;
    if (wasIn) {
        constraints = impl_->detachConstraints(rigid);
        impl_->leaveWorld(*entry);
    }
    btTransform pose = internal::bodyTransform(*entry, body.object().pose);
    rigid->setWorldTransform(pose);
    rigid->setInterpolationWorldTransform(pose);
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
    rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rigid->clearForces();
    entry->syncedAt = Pose::changeClock();
    applySettings(body);
    if (wasIn) {
        impl_->enterWorld(*entry, matrix_);
        impl_->reattach(constraints);
    }
    // A mesh takes its hull on a dynamic body and its triangles on a kinematic one.
    for (Collider* collider : entry->colliders)
        if (collider->shape().kind == ColliderShape::Kind::Mesh)
            impl_->markShape(*entry);
}

// ---- the step ---------------------------------------------------------------------------------

namespace {

int depthOf(const PhysicsObject& entry) {
    int depth = 0;
    for (const Pose* pose = entry.owner->pose.parent(); pose; pose = pose->parent())
        ++depth;
    return depth;
}

// Serials follow the order of adding, so ties keep it.
bool writtenBefore(const PhysicsObject* a, const PhysicsObject* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->serial < b->serial;
}

} // namespace

// The bodies are ordered for writing their poses back: all anew after one moved to another
// parent, else only the bodies added since go in, each where the sort would put it.
void PhysicsWorld::refresh() {
    Impl& impl = *impl_;
    if (impl.orderDirty) {
        impl.orderDirty = false;
        impl.joining.clear();
        impl.writeOrder.clear();
        for (auto& entry : impl.objects)
            if (entry->body) {
                entry->depth = depthOf(*entry);
                impl.writeOrder.push_back(entry.get());
            }
        std::sort(impl.writeOrder.begin(), impl.writeOrder.end(), writtenBefore);
    }
    for (PhysicsObject* entry : impl.joining) {
        entry->depth = depthOf(*entry);
        impl.writeOrder.insert(
            std::upper_bound(impl.writeOrder.begin(), impl.writeOrder.end(), entry, writtenBefore), entry);
    }
    impl.joining.clear();
    refreshDue();
}

// What a body used between steps needs: the colliders whose nearest body came, went or changed
// placed, in the order they were added (which decides the order of a body's shapes and of the
// objects made for lone colliders), and the shapes and joints rebuilt. The whole pass waits for the
// next step or cast.
void PhysicsWorld::refreshDue() {
    Impl& impl = *impl_;
    if (impl.placementsDue) {
        impl.placementsDue = false;
        impl.placing.swap(impl.due);
        std::sort(impl.placing.begin(), impl.placing.end(),
                  [](const Collider* a, const Collider* b) { return a->addedAt_ < b->addedAt_; });
        for (Collider* collider : impl.placing) {
            collider->placementDue_ = false;
            placeCollider(*collider);
        }
        impl.placing.clear();
    }
    rebuildDirty();
}

void PhysicsWorld::rebuildDirty() {
    Impl& impl = *impl_;
    if (impl.shapesDirty) {
        impl.shapesDirty = false;
        for (auto& entry : impl.objects)
            if (entry->shapeDirty)
                rebuild(*entry);
    }
    if (impl.jointsDirty) {
        impl.jointsDirty = false;
        for (auto& record : impl.joints)
            if (record->dirty && !internal::buildJoint(*record, impl.dynamics))
                impl.jointsDirty = true;
    }
}

// A collider belongs to the nearest rigid body at or above its object; a trigger, or a collider
// without a body, stands alone.
void PhysicsWorld::placeCollider(Collider& collider) {
    RigidBody* body = collider.object().findInParents<RigidBody>();
    if (body && body->entry_ && body->entry_->parked) // switched off while its instance waited
        body = nullptr;
    PhysicsObject* bodyEntry = body ? body->entry_ : nullptr;
    PhysicsObject* current = collider.entry_;
    if (collider.trigger() || !bodyEntry) {
        if (bodyEntry)
            bodyEntry->carriesTriggers = true;
        if (current && current->lone == &collider && current->trigger == collider.trigger()) {
            current->triggerBody = bodyEntry ? body : nullptr;
            return;
        }
        unplace(collider);
        PhysicsObject& entry = impl_->newObject();
        entry.lone = &collider;
        entry.owner = &collider.object();
        entry.triggerBody = bodyEntry ? body : nullptr;
        entry.trigger = collider.trigger();
        entry.object = std::make_unique<btCollisionObject>();
        entry.object->setUserPointer(&entry);
        entry.colliders.push_back(&collider);
        collider.entry_ = &entry;
        return;
    }
    if (current == bodyEntry)
        return;
    unplace(collider);
    bodyEntry->colliders.push_back(&collider);
    impl_->markShape(*bodyEntry);
    collider.entry_ = bodyEntry;
}

void PhysicsWorld::unplace(Collider& collider) {
    PhysicsObject* entry = collider.entry_;
    if (!entry)
        return;
    collider.entry_ = nullptr;
    if (entry->lone) {
        impl_->contacts.forget(entry->serial);
        impl_->erase(*entry);
        return;
    }
    std::erase(entry->colliders, &collider);
    impl_->markShape(*entry);
}

void PhysicsWorld::rebuild(PhysicsObject& entry) {
    entry.shapeDirty = false;
    SceneObject& owner = *entry.owner;
    bool wasIn = entry.inWorld;
    std::vector<btTypedConstraint*> constraints;
    if (wasIn) {
        if (btRigidBody* rigid = entry.rigid())
            constraints = impl_->detachConstraints(rigid);
        impl_->leaveWorld(entry);
    }
    glm::vec3 oldCentre = entry.massCentre;
    // A turned pose gives its scale back with rounding in the last bits; a kept shape ignores that.
    glm::vec3 scale = internal::worldScale(owner.pose);
    if (!entry.shapeKept || glm::length(scale - entry.builtScale) > 1e-5f * glm::length(entry.builtScale)) {
        internal::buildShape(entry, owner.pose);
        entry.builtScale = scale;
        entry.builtFrom.clear();
        for (const Collider* collider : entry.colliders)
            entry.builtFrom.push_back({collider->shape(), collider->center(), collider->trigger()});
    }
    entry.shapeKept = false;
    if (entry.massCentre != oldCentre)
        impl_->moveJointFrames(entry.rigid(), constraints, entry.massCentre - oldCentre);
    entry.layer = owner.layer & (physicsLayerCount - 1);
    btTransform pose = internal::bodyTransform(entry, owner.pose);
    entry.object->setWorldTransform(pose);
    entry.object->setInterpolationWorldTransform(pose);
    entry.syncedAt = Pose::changeClock();
    if (entry.body) {
        applySettings(*entry.body);
    } else {
        entry.mobility = entry.triggerBody ? Mobility::Moving : Mobility::Static;
        int flags = entry.mobility == Mobility::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                       : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (entry.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        entry.object->setCollisionFlags(flags);
    }
    impl_->enterWorld(entry, matrix_);
    impl_->reattach(constraints);
}

// Kinematic bodies and lone colliders go where their objects stand; a dynamic body whose object
// was moved by hand jumps there; a changed layer files the object anew. Only poses that changed
// since physics last saw them are read.
void PhysicsWorld::followPoses() {
    const auto& objects = impl_->objects;
    for (size_t i = 0; i < objects.size(); ++i) {
        fetchAhead(objects, i);
        if (i + 2 < objects.size()) { // its entry was fetched two turns ago
            const PhysicsObject& next = *objects[i + 2];
            next.owner->pose.prefetch();
            if (next.mobility != Mobility::Static) // what moves is written to every step
                prefetchBullet(*next.object);
        }
        PhysicsObject* entry = objects[i].get();
        SceneObject& owner = *entry->owner;
        if ((owner.layer & (physicsLayerCount - 1)) != entry->layer) {
            impl_->leaveWorld(*entry);
            entry->layer = owner.layer & (physicsLayerCount - 1);
            impl_->enterWorld(*entry, matrix_);
        }
        const Pose& pose = owner.pose;
        if (!pose.changedSince(entry->syncedAt))
            continue;
        entry->object->setWorldTransform(internal::bodyTransform(*entry, pose));
        if (entry->mobility == Mobility::Dynamic) {
            entry->object->setInterpolationWorldTransform(entry->object->getWorldTransform());
            entry->object->activate(true);
        }
        entry->syncedAt = Pose::changeClock();
    }
}

// Parents before children, so each body is written after the bodies above it have moved it. The
// bodies under one parent come one after another in that order, and nothing written among them
// moves the parent, so its inverse is taken once for them all rather than once a body.
void PhysicsWorld::writePoses() {
    const auto& order = impl_->writeOrder;
    const Pose* parent = nullptr;
    glm::mat4 fromWorld(1.0f);
    glm::quat fromWorldRotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < order.size(); ++i) {
        fetchAhead(order, i);
        // Its entry was fetched two turns ago; standing characters' bodies are passed over, so
        // their poses are not fetched.
        if (i + 2 < order.size() && order[i + 2]->mobility == Mobility::Dynamic)
            order[i + 2]->owner->pose.prefetch();
        PhysicsObject* entry = order[i];
        if (entry->mobility != Mobility::Dynamic || !entry->object->isActive())
            continue;
        const btTransform transform = internal::objectTransform(*entry, entry->object->getWorldTransform());
        Pose& pose = entry->owner->pose;
        if (pose.parent() != parent) {
            parent = pose.parent();
            fromWorld = parent ? glm::inverse(parent->worldMatrix()) : glm::mat4(1.0f);
            fromWorldRotation = parent ? glm::inverse(parent->rotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        }
        glm::vec3 position = toGlm(transform.getOrigin());
        glm::quat rotation = glm::normalize(toGlm(transform.getRotation()));
        pose.setLocalPosition(parent ? glm::vec3(fromWorld * glm::vec4(position, 1.0f)) : position);
        pose.setLocalRotation(parent ? fromWorldRotation * rotation : rotation);
        entry->syncedAt = Pose::changeClock();
    }
}

void PhysicsWorld::forEachDynamicObject(const std::function<void(SceneObject&)>& visit) const {
    for (const PhysicsObject* entry : impl_->writeOrder)
        if (entry->mobility == Mobility::Dynamic && entry->inWorld)
            visit(*entry->owner);
}

void PhysicsWorld::run(Host&) {
    step(Time::physicsStep);
}

// A mesh that told of changed geometry is rebuilt.
void PhysicsWorld::followMeshes() {
    for (MeshCollider* collider : impl_->meshColliders)
        if (const Mesh* mesh = collider->sharedMesh().get();
            mesh && mesh->geometryVersion() != collider->builtVersion_) {
            collider->builtVersion_ = mesh->geometryVersion();
            markChanged(*collider);
        }
}

void PhysicsWorld::step(float seconds) {
    followMeshes();
    refresh();
    followPoses();
    impl_->sweeper.before(impl_->objects, seconds);
    auto start = std::chrono::steady_clock::now();
    impl_->dynamics.stepSimulation(seconds, 0);
    bulletStepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& strikes = impl_->sweeper.after(impl_->dynamics, impl_->contacts);
    writePoses();
    impl_->contacts.collect(impl_->dispatcher, strikes);
}

// ---- casts ------------------------------------------------------------------------------------

std::optional<CastHit> PhysicsWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance, LayerMask mask) {
    refresh();
    auto hit = internal::closestRay(impl_->dynamics, origin, direction, maxDistance, mask);
    if (debugView_)
        impl_->debugDrawer.cast(
            origin, hit ? hit->point : origin + glm::normalize(direction) * std::min(maxDistance, 100.0f),
            hit.has_value());
    return hit;
}

int PhysicsWorld::rayCastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             LayerMask mask, std::vector<CastHit>& hits) {
    refresh();
    internal::allRays(impl_->dynamics, origin, direction, maxDistance, mask, hits);
    if (debugView_)
        impl_->debugDrawer.cast(origin, origin + glm::normalize(direction) * std::min(maxDistance, 100.0f),
                                !hits.empty());
    return int(hits.size());
}

std::optional<CastHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius,
                                                const glm::vec3& direction, float maxDistance,
                                                LayerMask mask) {
    refresh();
    auto hit = internal::closestSphere(impl_->dynamics, origin, radius, direction, maxDistance, mask);
    if (debugView_)
        impl_->debugDrawer.cast(
            origin, hit ? hit->point : origin + glm::normalize(direction) * std::min(maxDistance, 100.0f),
            hit.has_value());
    return hit;
}

int PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                float maxDistance, LayerMask mask, std::vector<CastHit>& hits) {
    refresh();
    internal::allSpheres(impl_->dynamics, origin, radius, direction, maxDistance, mask, hits);
    if (debugView_)
        impl_->debugDrawer.cast(origin, origin + glm::normalize(direction) * std::min(maxDistance, 100.0f),
                                !hits.empty());
    return int(hits.size());
}

// ---- debug view -------------------------------------------------------------------------------

void PhysicsWorld::setDebugView(bool on) {
    debugView_ = on;
    impl_->debugDrawer.setDebugMode(on ? btIDebugDraw::DBG_DrawWireframe | btIDebugDraw::DBG_DrawContactPoints
                                       : btIDebugDraw::DBG_NoDebug);
}

const std::vector<DebugLine>& PhysicsWorld::takeDebugLines() {
    impl_->debugDrawer.beginFrame();
    if (debugView_)
        impl_->dynamics.debugDrawWorld();
    return impl_->debugDrawer.finishFrame();
}

} // namespace engine
