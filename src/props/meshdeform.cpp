/*
 * Works on a copy of the vertices: onFirstFrame fills the mesh pointer and the copy, so it must
 * run before a contact is handled. Later hits dent the same copy, so dents add up.
 */
#include "props/meshdeform.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "props/DentPass.h"

namespace game {

void meshdeform::onFirstFrame() {
    deformingMesh = object().find<engine::MeshFilter>()->mesh();
    displacedVertices = deformingMesh->vertices;
}

void meshdeform::onContactBegin(const engine::Contact& contact) {
    engine::SceneObject* other = contact.other.get();
    if (!other || other->tag != "bullets")
        return;
    engine::Log::info("mesh");
    // Contact points come in world space and vertices are object-local; w = 1 makes the object's
    // translation count.
    glm::mat4 toLocal = glm::inverse(object().pose.worldMatrix());
    for (const engine::ContactPoint& point : contact.contactPoints())
        ApplyDeformation(glm::vec3(toLocal * glm::vec4(point.point, 1.0f)), point.normal);
    deformingMesh->vertices = displacedVertices;
    // The old normals no longer fit the moved vertices.
    deformingMesh->recalculateNormals();
    deformingMesh->notifyGeometryChanged();
}

void meshdeform::ApplyDeformation(glm::vec3 point, glm::vec3 normal) {
    engine::Log::info("mesh2");
    dent(displacedVertices, point, deformationRadius, normal * deformationStrength);
}

void meshdeform::registerType() {
    engine::TypeRegistry::instance()
        .add<meshdeform>("meshdeform")
        .ENGINE_FIELD(deformationRadius)
        .ENGINE_FIELD(deformationStrength);
}

} // namespace game
