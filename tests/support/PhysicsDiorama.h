#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {
class CharacterJoint;
class RigidBody;
class SceneObject;
class Host;
} // namespace engine

namespace testing_support {

// A physics diorama as plain data, so the engine and raw Bullet can build the same one: fallen
// ragdoll characters of 11 bodies and 10 character joints, a wall of bricks and fast balls flying
// at it, on a floor before a back wall. Positions are in world space.
struct DioramaShape {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    glm::vec3 size{1.0f}; // box edge lengths
    float radius = 0.5f;  // sphere, capsule
    float height = 1.0f;  // capsule, end to end
    int axis = 1;         // capsule axis
};

struct DioramaBody {
    std::string name;
    DioramaShape shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 1.0f; // 0: a static collider without a body
    bool kinematic = false;
    glm::vec3 velocity{0.0f};
    int character = -1; // the character it belongs to, whose object is its parent
};

struct DioramaJoint {
    int body = 0;      // the body carrying the joint
    int connected = 0; // the body it hangs on
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwist = -20.0f, highTwist = 20.0f, swing1 = 30.0f, swing2 = 30.0f;
};

struct Diorama {
    std::vector<glm::vec3> characters; // where each character's object stands
    std::vector<DioramaBody> bodies;
    std::vector<DioramaJoint> joints;
};

/// A floor and a back wall, `characters` (at most 40) fallen characters apart from each other,
/// `bricks` bricks and `balls` balls at 45 m/s. `kinematic` makes the characters' bodies kinematic
/// (standing, animated characters).
Diorama makeDiorama(int characters = 10, int bricks = 20, int balls = 3, bool kinematic = false);

// What the engine made of a diorama.
struct DioramaScene {
    std::vector<engine::SceneObject*> objects; // one per diorama body
    std::vector<engine::RigidBody*> bodies;    // one per diorama body; nullptr for static ones
    std::vector<engine::CharacterJoint*> joints;
    std::vector<engine::SceneObject*> characters;
};

/// Builds `diorama` in `world` as the data loader would: scene objects with rigid bodies, colliders
/// and character joints, called back only once all are set.
DioramaScene buildDiorama(engine::Host& world, const Diorama& diorama);

} // namespace testing_support
