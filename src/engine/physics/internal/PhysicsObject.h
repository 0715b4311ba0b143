#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btTypedConstraint;
class btTriangleMesh;

namespace engine {
class Joint;
class RigidBody;
class SceneObject;
} // namespace engine

namespace engine::internal {

// How an object may move, which decides the pairs worth testing: two static objects never are.
enum class Mobility { Static, Moving, Dynamic };

// What a collider was when its body's shapes were built.
struct BuiltCollider {
    ColliderShape shape;
    glm::vec3 center{0.0f};
    bool trigger = false;

    bool operator==(const BuiltCollider&) const = default;
};

// One Bullet collision object of ours: a rigid body with the colliders that make its shape, or a
// lone collider (static, or a trigger, which follows its object's pose).
struct PhysicsObject {
    // The pose sync and the write-back read these for every object in every step, so they lead
    // the object, together within 64 bytes.
    SceneObject* owner = nullptr; // the object of the body or the lone collider
    std::unique_ptr<btCollisionObject> object;
    std::uint64_t syncedAt = 0; // the pose change clock when physics last wrote or read the pose
    Mobility mobility = Mobility::Static;
    int layer = 0;
    // Where a body's centre of mass sits in its object's frame (world-scaled): the Bullet body is
    // placed there, so a limb whose colliders hang below its joint swings about that joint.
    glm::vec3 massCentre{0.0f};

    int serial = 0;
    RigidBody* body = nullptr;                             // set for a rigid body
    Collider* lone = nullptr;                              // set for a lone collider
    RigidBody* triggerBody = nullptr;                      // the body a lone trigger rides on, if any
    std::unique_ptr<btCollisionShape> compound;            // when one shape cannot stand for the colliders
    std::vector<std::unique_ptr<btCollisionShape>> shapes; // one per collider, in child order
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;   // triangle data the mesh shapes read
    std::vector<Collider*> colliders;
    bool trigger = false;
    bool shapeDirty = true;
    bool shapeKept = false;       // the body came back from its pool: its shapes fit again as built
    bool parked = false;          // out of the world while its pooled instance waits
    bool carriesTriggers = false; // a lone trigger has ridden on this body
    bool inWorld = false;
    size_t parkedAt = 0;                  // its place among the parked while parked
    int depth = 0;                        // of its object in the pose tree
    glm::vec3 builtScale{0.0f};           // the world scale of the owner when the shapes were built
    std::vector<BuiltCollider> builtFrom; // and its colliders, in child order
    btRigidBody* rigid() const;
    bool touches() const { return !colliders.empty(); }
};

// The Bullet constraint of one joint, rebuilt when the joint or its bodies change.
struct JointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    bool dirty = true;
};

} // namespace engine::internal
