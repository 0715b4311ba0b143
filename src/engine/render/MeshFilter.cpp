/*
 * Copies the shared mesh on the first request for a private one, and again after setSharedMesh has
 * replaced it.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (!sharedMesh)
        return nullptr;
    if (!ownsMesh_) {
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        ownsMesh_ = true;
    }
    return sharedMesh.get();
}

void MeshFilter::setSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh = std::move(mesh);
    ownsMesh_ = false;
}

} // namespace engine
