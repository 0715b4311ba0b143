/*
 * Gives the object its own copy of a shared mesh and dents that copy on request. The first frame
 * finds the filter and, if wanted, the collider, then makes the copy; until it exists, Deform
 * returns at once. A dent is converted from world to local space, applied to the vertices
 * directly, and announced to the mesh and collider.
 */
#include "props/deformablemesh.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "props/DentPass.h"

#include <chrono>

namespace game {
namespace {

// The copy takes every attribute in the order the mesh lays them down, and is marked dynamic.
std::shared_ptr<engine::Mesh> dynamicCopy(const engine::Mesh& source) {
    // Writing into the source instead would dent every object that shares it.
    auto copy = std::make_shared<engine::Mesh>();
    copy->name = source.name;
    copy->vertices = source.vertices;
    copy->triangles = source.triangles;
    copy->normals = source.normals;
    copy->tangents = source.tangents;
    copy->bounds = source.bounds;
    copy->uv = source.uv;
    copy->subMeshCount = source.subMeshCount;
    copy->colors = source.colors;
    copy->markDynamic();
    return copy;
}

} // namespace

void deformablemesh::onFirstFrame() {
    // A filter set in the data wins over the one found on the object.
    if (!_meshFilter)
        _meshFilter = object().find<engine::MeshFilter>();
    if (_updateMeshCollider && !_meshCollider)
        _meshCollider = object().find<engine::MeshCollider>();
    if (_meshFilter)
        PrepareMesh();
}

void deformablemesh::PrepareMesh() {
    const engine::Mesh* shared = _meshFilter->sharedMesh.get();
    if (!shared || !shared->readable) {
        engine::Log::fault("Mesh not readable!");
        return;
    }
    _mesh = dynamicCopy(*shared);
    // The filter now holds the same mesh as _mesh, so later dents reach it without another
    // assignment.
    _meshFilter->setSharedMesh(_mesh);
    if (_updateMeshCollider && _meshCollider)
        _meshCollider->setSharedMesh(_mesh);
}

void deformablemesh::Deform(glm::vec3 position, glm::vec3 direction, float amount, float radius) {
    if (!_mesh)
        return;
    auto started = std::chrono::steady_clock::now();
    const engine::Pose& pose = object().pose;
    glm::vec3 localPosition = glm::vec3(glm::inverse(pose.worldMatrix()) * glm::vec4(position, 1.0f));
    // Only the rotation is undone, so the object's scale does not affect the direction.
    glm::vec3 localDirection = glm::inverse(pose.rotation()) * direction;
    float length = glm::length(localDirection);
    // A near-zero direction becomes zero instead of being divided by its tiny length; such a dent
    // moves nothing.
    localDirection = length <= 0.00001f ? glm::vec3(0.0f) : localDirection / length;
    dent(_mesh->vertices, localPosition, radius, localDirection * amount);
    _mesh->notifyGeometryChanged();
    // The collider already has this mesh; setting it again makes it take up the moved vertices.
    if (_updateMeshCollider && _meshCollider)
        _meshCollider->setSharedMesh(_mesh);
    // The time includes the collider update and is cut to whole milliseconds, so 0.9 ms logs as
    // "0ms".
    auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    engine::Log::info(std::to_string(elapsed.count()) + "ms");
}

void deformablemesh::registerType() {
    engine::TypeRegistry::instance()
        .add<deformablemesh>("deformablemesh")
        .ENGINE_FIELD(_updateMeshCollider)
        .ENGINE_FIELD(_meshCollider)
        .ENGINE_FIELD(_meshFilter);
}

} // namespace game
