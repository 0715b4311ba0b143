/*
 * Describes a mesh to physics as a collider shape, and notes the mesh's geometry version whenever
 * the mesh is taken up, with 0 standing for no mesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/SceneObject.h"
#include "engine/physics/internal/ColliderFields.h"
#include "engine/render/MeshCodec.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshCollider::registerType(TypeRegistry& registry) {
    auto builder = registry.add<MeshCollider>("MeshCollider");
    registerColliderFields(builder);
    builder.ENGINE_MEMBER_FIELD(mesh).ENGINE_MEMBER_FIELD(convex);
}

void MeshCollider::onActivated() {
    // A mesh taken from the filter is kept, so later activations do not look at the filter again.
    if (!mesh_)
        if (MeshFilter* filter = object().find<MeshFilter>())
            mesh_ = filter->sharedMesh;
    // Mesh and version must be settled before the base call, which adds the collider to physics.
    builtVersion_ = mesh_ ? mesh_->geometryVersion() : 0;
    Collider::onActivated();
}

void MeshCollider::setSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    builtVersion_ = mesh_ ? mesh_->geometryVersion() : 0;
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

// The shape borrows the mesh by raw pointer; mesh_ shares its ownership, so the pointer must not
// outlive a change of mesh.
ColliderShape MeshCollider::shape() const {
    return {.kind = ColliderShape::Kind::Mesh, .mesh = mesh_.get(), .convex = convex_};
}

} // namespace engine
