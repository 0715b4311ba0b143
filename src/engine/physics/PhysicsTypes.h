#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

/// The number of physics layers; a scene object's `layer` picks one of them.
inline constexpr int physicsLayerCount = 32;

// A set of physics layers, one bit per layer.
using LayerMask = std::uint32_t;
/// Every layer.
inline constexpr LayerMask allLayers = 0xFFFFFFFFu;
/// The mask holding only `layer`.
constexpr LayerMask layerBit(int layer) {
    return LayerMask(1) << layer;
}

// How a push changes a rigid body's motion.
enum class ForceMode {
    Force,          // continuous force in newtons, spread over the next physics step
    Acceleration,   // continuous acceleration, whatever the mass
    Impulse,        // instant change of momentum
    VelocityChange, // instant change of velocity, whatever the mass
};

// Motions a rigid body is kept from making, as bits.
namespace Freeze {
inline constexpr int None = 0;
inline constexpr int PositionX = 2;
inline constexpr int PositionY = 4;
inline constexpr int PositionZ = 8;
inline constexpr int Position = PositionX | PositionY | PositionZ;
inline constexpr int RotationX = 16;
inline constexpr int RotationY = 32;
inline constexpr int RotationZ = 64;
inline constexpr int Rotation = RotationX | RotationY | RotationZ;
inline constexpr int All = Position | Rotation;
} // namespace Freeze

// What a ray or sphere cast found. The pointers stay valid until the end of the frame, since
// destruction waits for it.
struct CastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    RigidBody* body = nullptr;     // the collider's rigid body, if it has one
    SceneObject* object = nullptr; // the body's object, else the collider's
};

// One line of the physics debug view, in world space.
struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 colour{1.0f};
};

} // namespace engine
