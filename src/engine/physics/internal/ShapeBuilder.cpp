/*
 * Turns an entry's colliders into Bullet shapes and hangs the result on its collision object.
 * buildShape makes one shape per collider at that collider's world scale, then uses a lone centred
 * shape directly or gathers the shapes in a compound laid out in the frame's position and
 * rotation. A body's compound is shifted until its origin is the centre of mass, and massCentre
 * keeps that shift for bodyTransform and objectTransform to convert with. Bullet refers to shapes
 * and triangle data by plain pointer, so the entry has to own them for as long as its object uses
 * them.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include "engine/Pose.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine::internal {
namespace {

constexpr float hullMargin = 0.01f;

float largest(float a, float b) {
    return a > b ? a : b;
}

std::unique_ptr<btCollisionShape> makeCapsule(const ColliderShape& shape, const glm::vec3& scale) {
    // An axis outside 0 to 2 falls back to y.
    int axis = shape.axis < 0 || shape.axis > 2 ? 1 : shape.axis;
    // The cross-section must stay round, so the larger of the two scales across the axis widens
    // it. With axis 1, scale (2, 3, 1), radius 0.5 and height 2, the radius becomes 1 and the
    // distance between the cap centres 2 * 3 - 2 * 1 = 4.
    float across = largest(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float radius = shape.radius * across;
    // The collider's height includes both caps, while Bullet wants only the stretch between their
    // centres. A height below two radii gives 0, which leaves a sphere.
    float between = largest(0.0f, shape.height * scale[axis] - 2.0f * radius);
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(radius, between);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(radius, between);
    default:
        return std::make_unique<btCapsuleShape>(radius, between);
    }
}

// Bullet moves only convex shapes, so a dynamic body takes a mesh's hull whatever it asks for.
std::unique_ptr<btCollisionShape> makeMesh(const ColliderShape& shape, const glm::vec3& scale,
                                           PhysicsObject& entry) {
    const Mesh* mesh = shape.mesh;
    // An unusable mesh still yields a shape, so that entry.shapes keeps matching entry.colliders
    // index by index.
    if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3)
        return std::make_unique<btEmptyShape>();
    bool dynamic = entry.body && !entry.body->kinematic();
    if (shape.convex || dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds, which would otherwise be recomputed for every point;
        // recalcLocalAabb does it once, after the margin they include is set.
        for (const glm::vec3& vertex : mesh->vertices)
            hull->addPoint(toBullet(vertex * scale), false);
        hull->optimizeConvexHull();
        // A hull's margin lies outside its points; keep it thin, so the collider keeps the mesh's size.
        hull->setMargin(hullMargin);
        hull->recalcLocalAabb();
        return hull;
    }
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    size_t count = mesh->vertices.size();
    // Triples that name a missing vertex are skipped, as are one or two indices left over at the
    // end.
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3)
        if (mesh->triangles[i] < count && mesh->triangles[i + 1] < count && mesh->triangles[i + 2] < count)
            triangles->addTriangle(toBullet(mesh->vertices[mesh->triangles[i]] * scale),
                                   toBullet(mesh->vertices[mesh->triangles[i + 1]] * scale),
                                   toBullet(mesh->vertices[mesh->triangles[i + 2]] * scale));
    if (triangles->getNumTriangles() == 0)
        return std::make_unique<btEmptyShape>();
    auto made = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    // The shape reads its triangles through a pointer, so they move into the entry instead of
    // dying with this call.
    entry.meshes.push_back(std::move(triangles));
    return made;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape, const glm::vec3& scale,
                                            PhysicsObject& entry) {
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        return std::make_unique<btBoxShape>(toBullet(glm::abs(shape.size * scale) * 0.5f));
    case ColliderShape::Kind::Sphere:
        // Bullet's sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1,
        // 2, 3) becomes 1.5.
        return std::make_unique<btSphereShape>(shape.radius * largest(scale.x, largest(scale.y, scale.z)));
    case ColliderShape::Kind::Capsule:
        return makeCapsule(shape, scale);
    case ColliderShape::Kind::Mesh:
        return makeMesh(shape, scale, entry);
    }
    return std::make_unique<btEmptyShape>();
}

// The volume a shape fills, by which it weighs in its body's centre of mass; a hull or mesh counts
// its bounding box.
float volume(const btCollisionShape& shape) {
    constexpr float pi = 3.14159265f;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return 8.0f * half.x() * half.y() * half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        float radius = static_cast<const btSphereShape&>(shape).getRadius();
        return 4.0f / 3.0f * pi * radius * radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        float radius = capsule.getRadius();
        // A cylinder between the cap centres plus the two caps, which together make one sphere.
        return pi * radius * radius * (2.0f * capsule.getHalfHeight() + 4.0f / 3.0f * radius);
    }
    default: {
        btVector3 low, high;
        shape.getAabb(btTransform::getIdentity(), low, high);
        btVector3 size = high - low;
        return std::max(0.0f, size.x() * size.y() * size.z());
    }
    }
}

// Moves the compound's children so that their centre of mass is its origin, and returns where that
// centre was.
glm::vec3 centreOnMass(btCompoundShape& compound) {
    // Averages the child origins weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give 12 /
    // 4 = 3, and the children end up at -3 and 1.
    btVector3 weighted(0, 0, 0);
    float total = 0.0f;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        float weight = volume(*compound.getChildShape(i));
        weighted += compound.getChildTransform(i).getOrigin() * weight;
        total += weight;
    }
    // Without volume there is nothing to divide by, so the children stay where they are and the
    // offset is zero.
    if (total <= 0.0f)
        return glm::vec3(0.0f);
    btVector3 centre = weighted / total;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btTransform child = compound.getChildTransform(i);
        child.setOrigin(child.getOrigin() - centre);
        compound.updateChildTransform(i, child, false);
    }
    compound.recalculateLocalAabb();
    return toGlm(centre);
}

} // namespace

glm::vec3 worldScale(const Pose& pose) {
    // The columns of the world matrix are the scaled axes, so their lengths are the scales. A
    // mirrored axis comes out positive.
    glm::mat4 world = pose.worldMatrix();
    return {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
            glm::length(glm::vec3(world[2]))};
}

void buildShape(PhysicsObject& entry, const Pose& frame) {
    // The old shapes and meshes stay alive in these locals until the function returns, because the
    // object points at them until setCollisionShape replaces them. The object's transform is not
    // touched here, so a body must be placed again with bodyTransform when massCentre changes.
    std::vector<std::unique_ptr<btCollisionShape>> previous;
    previous.swap(entry.shapes);
    std::unique_ptr<btCollisionShape> previousCompound = std::move(entry.compound);
    std::vector<std::unique_ptr<btTriangleMesh>> previousMeshes;
    previousMeshes.swap(entry.meshes);

    btTransform frameWorld = worldTransform(frame);
    btTransform toFrame = frameWorld.inverse();
    entry.massCentre = glm::vec3(0.0f);
    // Bullet puts an object's shape right at its origin. Only a collider on the frame's own pose
    // and without a centre offset can do without a compound's child transform.
    bool alone = entry.colliders.size() == 1 && &entry.colliders[0]->object().pose == &frame &&
                 entry.colliders[0]->center() == glm::vec3(0.0f);
    for (Collider* collider : entry.colliders)
        entry.shapes.push_back(makeShape(collider->shape(), worldScale(collider->object().pose), entry));

    if (entry.colliders.empty()) {
        entry.compound = std::make_unique<btEmptyShape>();
        entry.object->setCollisionShape(entry.compound.get());
    } else if (alone) {
        entry.object->setCollisionShape(entry.shapes[0].get());
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, int(entry.colliders.size()));
        for (size_t i = 0; i < entry.colliders.size(); ++i) {
            const Pose& pose = entry.colliders[i]->object().pose;
            // The centre is given in unscaled local units and worldTransform carries no scale, so
            // it is applied here: a centre of 1 at scale 2 lies 2 away.
            btTransform offset(btQuaternion::getIdentity(),
                               toBullet(entry.colliders[i]->center() * worldScale(pose)));
            // Read from the right: out to the collider's centre, into the world, then back into
            // the frame. Adding in collider order makes child i belong to collider i.
            compound->addChildShape(toFrame * worldTransform(pose) * offset, entry.shapes[i].get());
        }
        // Anything without a body keeps a zero massCentre, so its Bullet object stands exactly at
        // the frame.
        if (entry.body)
            entry.massCentre = centreOnMass(*compound);
        entry.compound = std::move(compound);
        entry.object->setCollisionShape(entry.compound.get());
    }
}

} // namespace engine::internal
