/*
 * Describes a physics scene as plain data and then turns that data into engine objects. The first
 * half fills lists of bodies and joints that refer to each other by index; the second creates the
 * objects in the same order, so that an index into the data also finds the matching object and
 * rigid body. Character objects come first, then bodies, then joints, and starting velocities
 * last. Any change to the order of the lists must keep those indices in step.
 */
#include "support/PhysicsDiorama.h"

#include "engine/Host.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <cassert>
#include <iterator>

namespace testing_support {
namespace {

using Kind = DioramaShape::Kind;

DioramaShape box(glm::vec3 size) {
    return {Kind::Box, size};
}
DioramaShape sphere(float radius) {
    return {Kind::Sphere, glm::vec3(1.0f), radius};
}
// `axis` is 0 for x, 1 for y and 2 for z. The size is only a filler, since capsules take their
// collider from radius and height.
DioramaShape capsule(float radius, float height, int axis) {
    return {Kind::Capsule, glm::vec3(1.0f), radius, height, axis};
}

// One bone of a character lying along +x, head first: where it lies from the character's origin,
// its shape and mass, and the joint to the bone it hangs on.
struct Bone {
    const char* name;
    DioramaShape shape;
    glm::vec3 offset;
    float mass;
    // Index into `bones`, or -1 for the root bone, which gets no joint.
    int parent;
    glm::vec3 anchor; // in the bone's own space
    float lowTwist, highTwist, swing1, swing2;
};

// Offsets and anchors must agree on where a joint lies. The spine sits at x 0.3 with its anchor at
// -0.15, so it is jointed to the hips at x 0.15. Parents are row numbers, so inserting or moving a
// row means renumbering them.
const Bone bones[] = {
    {"Hips", capsule(0.12f, 0.34f, 2), {0.0f, 0.0f, 0.0f}, 12.0f, -1, {}, 0, 0, 0, 0},
    {"Spine", capsule(0.13f, 0.4f, 0), {0.3f, 0.0f, 0.0f}, 12.0f, 0, {-0.15f, 0, 0}, -15, 15, 20, 20},
    {"Head", sphere(0.11f), {0.6f, 0.0f, 0.0f}, 5.0f, 1, {-0.12f, 0, 0}, -40, 40, 30, 30},
    {"LeftArm", capsule(0.05f, 0.3f, 0), {0.3f, 0.0f, 0.22f}, 2.5f, 1, {0.15f, 0, 0}, -30, 30, 60, 45},
    {"LeftForeArm", capsule(0.045f, 0.28f, 0), {0.05f, 0.0f, 0.22f}, 1.5f, 3, {0.14f, 0, 0}, -10, 10, 10, 70},
    {"RightArm", capsule(0.05f, 0.3f, 0), {0.3f, 0.0f, -0.22f}, 2.5f, 1, {0.15f, 0, 0}, -30, 30, 60, 45},
    {"RightForeArm",
     capsule(0.045f, 0.28f, 0),
     {0.05f, 0.0f, -0.22f},
     1.5f,
     5,
     {0.14f, 0, 0},
     -10,
     10,
     10,
     70},
    {"LeftUpLeg", capsule(0.07f, 0.4f, 0), {-0.25f, 0.0f, 0.1f}, 7.0f, 0, {0.2f, 0, 0}, -20, 20, 50, 25},
    {"LeftLeg", capsule(0.06f, 0.4f, 0), {-0.65f, 0.0f, 0.1f}, 4.0f, 7, {0.2f, 0, 0}, -5, 5, 5, 70},
    {"RightUpLeg", capsule(0.07f, 0.4f, 0), {-0.25f, 0.0f, -0.1f}, 7.0f, 0, {0.2f, 0, 0}, -20, 20, 50, 25},
    {"RightLeg", capsule(0.06f, 0.4f, 0), {-0.65f, 0.0f, -0.1f}, 4.0f, 9, {0.2f, 0, 0}, -5, 5, 5, 70},
};

// Appends one character's bodies, and a joint for each bone that has a parent, with the
// character's own index stored in each body.
void addCharacter(Diorama& diorama, glm::vec3 origin, bool kinematic) {
    int character = int(diorama.characters.size());
    diorama.characters.push_back(origin);
    // Turns a bone's row number into a body index. For the first character, after floor and wall,
    // this is 2, so the left forearm's parent 3 becomes body 5.
    int first = int(diorama.bodies.size());
    for (const Bone& bone : bones) {
        diorama.bodies.push_back(
            {bone.name, bone.shape, origin + bone.offset, {1, 0, 0, 0}, bone.mass, kinematic, {}, character});
        // The bone's own body was pushed just before, so it is the last one in the list.
        if (bone.parent >= 0)
            diorama.joints.push_back({int(diorama.bodies.size()) - 1,
                                      first + bone.parent,
                                      bone.anchor,
                                      {1, 0, 0},
                                      {0, 1, 0},
                                      bone.lowTwist,
                                      bone.highTwist,
                                      bone.swing1,
                                      bone.swing2});
    }
}

} // namespace

// Bodies are listed as floor, wall, characters, bricks, balls, so the first brick has index 2 + 11
// * characters.
Diorama makeDiorama(int characters, int bricks, int balls, bool kinematic) {
    Diorama diorama;
    // One metre thick and centred at -0.5, so its top lies at y = 0. Mass 0 makes it static.
    diorama.bodies.push_back({"Floor", box({24.0f, 1.0f, 24.0f}), {0.0f, -0.5f, 0.0f}, {1, 0, 0, 0}, 0.0f});
    diorama.bodies.push_back({"BackWall", box({24.0f, 4.0f, 0.2f}), {0.0f, 2.0f, -7.0f}, {1, 0, 0, 0}, 0.0f});
    // Rows of five, a metre apart, between the brick wall and the balls' start; the first two rows
    // are the ten characters' places since the diorama began.
    constexpr float rowDepths[] = {-1.5f, 1.5f, -0.5f, 0.5f, -2.5f, 2.5f, 3.5f, 4.5f};
    constexpr int perRow = 5;
    // Eight rows of five give the limit of 40; a larger count would index past the end of
    // `rowDepths`.
    assert(characters <= perRow * int(std::size(rowDepths)));
    // Character 7 is in column 2 of row 1, so it lies at x 0 and z 1.5.
    for (int i = 0; i < characters; ++i)
        addCharacter(diorama, {-4.0f + 2.0f * float(i % perRow), 0.16f, rowDepths[i / perRow]}, kinematic);
    // Five bricks per row, edge to edge, with odd rows shifted by 2 cm. Brick 7 is in row 1,
    // column 2, at x 0.02 and y 0.3.
    for (int i = 0; i < bricks; ++i) {
        int row = i / 5, column = i % 5;
        diorama.bodies.push_back(
            {"Brick",
             box({0.4f, 0.2f, 0.2f}),
             {-0.8f + 0.4f * float(column) + (row % 2) * 0.02f, 0.1f + 0.2f * float(row), -4.5f},
             {1, 0, 0, 0},
             2.0f});
    }
    // The balls start 12.5 m in front of the bricks and fly towards -z, so they need roughly 0.28
    // s to get there.
    for (int i = 0; i < balls; ++i)
        diorama.bodies.push_back({"Ball",
                                  sphere(0.1f),
                                  {-2.0f + 2.0f * float(i), 0.4f, 8.0f},
                                  {1, 0, 0, 0},
                                  1.0f,
                                  false,
                                  {0.0f, 1.0f, -45.0f}});
    return diorama;
}

namespace {

void addCollider(engine::SceneObject& object, const DioramaShape& shape) {
    switch (shape.kind) {
    case Kind::Box:
        object.addComponent<engine::BoxCollider>()->setSize(shape.size);
        break;
    case Kind::Sphere:
        object.addComponent<engine::SphereCollider>()->setRadius(shape.radius);
        break;
    case Kind::Capsule: {
        auto* collider = object.addComponent<engine::CapsuleCollider>();
        collider->setRadius(shape.radius);
        collider->setHeight(shape.height);
        collider->setAxis(shape.axis);
        break;
    }
    }
}

} // namespace

// The world must be between beginConstruction and endConstruction while objects and components are
// added and set.
DioramaScene buildDiorama(engine::Host& world, const Diorama& diorama) {
    DioramaScene scene;
    std::vector<engine::SceneObject*> roots;
    world.beginConstruction();
    // Characters must exist before the bodies, which look up their parent object by this index.
    for (size_t i = 0; i < diorama.characters.size(); ++i) {
        engine::SceneObject& character = world.createObject("Character" + std::to_string(i));
        character.pose.setLocalPosition(diorama.characters[i]);
        scene.characters.push_back(&character);
        roots.push_back(&character);
    }
    for (const DioramaBody& body : diorama.bodies) {
        engine::SceneObject* parent =
            body.character >= 0 ? scene.characters[size_t(body.character)] : nullptr;
        engine::SceneObject& object = world.createObject(body.name, parent);
        // Diorama positions are in world space, while a bone needs one relative to its character.
        // That object is only moved, not rotated, so a subtraction is enough.
        object.pose.setLocalPosition(parent ? body.position - diorama.characters[size_t(body.character)]
                                            : body.position);
        object.pose.setLocalRotation(body.rotation);
        if (!parent)
            roots.push_back(&object);
        engine::RigidBody* rigid = nullptr;
        // Static bodies get a collider only. Their nullptr is still stored below, which keeps
        // `scene.bodies` aligned with `diorama.bodies`.
        if (body.mass > 0.0f) {
            rigid = object.addComponent<engine::RigidBody>();
            rigid->setMass(body.mass);
            rigid->setKinematic(body.kinematic);
        }
        addCollider(object, body.shape);
        scene.objects.push_back(&object);
        scene.bodies.push_back(rigid);
    }
    // Runs after all bodies are made, so a joint may refer to any of them. Both of its ends need a
    // mass above 0.
    for (const DioramaJoint& joint : diorama.joints) {
        auto* made = scene.objects[size_t(joint.body)]->addComponent<engine::CharacterJoint>();
        made->connect(scene.bodies[size_t(joint.connected)]);
        made->setAnchor(joint.anchor);
        made->setAxes(joint.axis, joint.swingAxis);
        made->setLowTwistLimit({joint.lowTwist});
        made->setHighTwistLimit({joint.highTwist});
        made->setSwing1Limit({joint.swing1});
        made->setSwing2Limit({joint.swing2});
        scene.joints.push_back(made);
    }
    world.endConstruction(roots);
    // Static bodies have no rigid body to take a velocity, and bodies at rest are skipped.
    for (size_t i = 0; i < diorama.bodies.size(); ++i)
        if (scene.bodies[i] && diorama.bodies[i].velocity != glm::vec3(0.0f))
            scene.bodies[i]->setVelocity(diorama.bodies[i].velocity);
    return scene;
}

} // namespace testing_support
