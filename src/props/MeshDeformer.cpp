/*
 * Dents a working copy of the mesh's vertices at each contact point, then copies it whole into the
 * mesh. The first frame fills both the mesh pointer and that copy, and contacts before it are
 * ignored. Each dent builds on the earlier ones.
 */
#include "props/MeshDeformer.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "props/DentPass.h"

namespace game {

void MeshDeformer::onFirstFrame() {
    meshFilter = object().find<engine::MeshFilter>();
    if (!meshFilter)
        return;
    mesh = meshFilter->mesh();
    if (mesh)
        modifiedVertices = mesh->vertices;
}

void MeshDeformer::onContactBegin(const engine::Contact& contact) {
    if (!mesh)
        return;
    engine::Log::info("Collision");
    for (const engine::ContactPoint& point : contact.contactPoints())
        DeformMesh(point.point, point.normal);
}

void MeshDeformer::DeformMesh(glm::vec3 hitPoint, glm::vec3 hitNormal) {
    // The w of 1 makes the inverse matrix undo translation too; impactRadius is therefore measured
    // in local units.
    glm::vec3 local = glm::vec3(glm::inverse(object().pose.worldMatrix()) * glm::vec4(hitPoint, 1.0f));
    // With the defaults and a unit normal, a vertex 0.15 from the hit moves 0.15 × (1 − 0.15 ÷
    // 0.3) = 0.075.
    dent(modifiedVertices, local, impactRadius, hitNormal * deformationStrength);
    mesh->vertices = modifiedVertices;
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    mesh->notifyGeometryChanged();
}

void MeshDeformer::registerType() {
    engine::TypeRegistry::instance()
        .add<MeshDeformer>("MeshDeformer")
        .ENGINE_FIELD(impactRadius)
        .ENGINE_FIELD(deformationStrength);
}

} // namespace game
