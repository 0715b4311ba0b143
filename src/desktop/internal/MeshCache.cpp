#include "desktop/internal/MeshCache.h"

#include "engine/render/SkinnedMeshRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace desktop::internal {

MeshCache::~MeshCache() {
    for (auto& [name, gpu] : named_)
        gpu.release();
    for (auto& [source, entry] : uploaded_)
        entry.gpu.release();
    for (GpuMesh& gpu : skinned_)
        gpu.release();
}

const GpuMesh& MeshCache::named(std::string_view name) {
    auto found = named_.find(name);
    if (found == named_.end()) {
        found = named_.emplace(std::string(name), GpuMesh{}).first;
        found->second.fill(library_.mesh(name), GL_STATIC_DRAW);
    }
    return found->second;
}

// A mesh is filled again when its geometry changed, and when the mesh once at its address is gone.
const GpuMesh& MeshCache::engineMesh(const std::shared_ptr<engine::Mesh>& source) {
    Uploaded& entry = uploaded_[source.get()];
    if (entry.source.lock() != source || entry.version != source->geometryVersion() || !entry.gpu.vertexArray) {
        entry.gpu.fill(toMeshData(*source), source->dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        entry.source = source;
        entry.version = source->geometryVersion();
    }
    return entry.gpu;
}

// Each skinned renderer of a frame gets a buffer of its own, since the shadow, surface and outline
// passes all draw it.
const GpuMesh& MeshCache::skinned(const engine::SkinnedMeshRenderer& renderer) {
    renderer.skin(positions_, normals_);
    skinnedData_.vertices.resize(positions_.size());
    for (size_t v = 0; v < positions_.size(); ++v)
        skinnedData_.vertices[v] = {positions_[v], normals_[v]};
    skinnedData_.indices = renderer.sharedMesh->triangles;
    if (skinnedInUse_ == skinned_.size())
        skinned_.emplace_back();
    GpuMesh& gpu = skinned_[skinnedInUse_++];
    gpu.fill(skinnedData_, GL_STREAM_DRAW);
    return gpu;
}

void MeshCache::endFrame() {
    skinnedInUse_ = 0;
    for (auto entry = uploaded_.begin(); entry != uploaded_.end();)
        if (entry->second.source.expired()) {
            entry->second.gpu.release();
            entry = uploaded_.erase(entry);
        } else
            ++entry;
}

} // namespace desktop::internal
