/*
 * Keeps GPU copies of meshes and decides when each must be filled again. Named meshes are filled
 * once, engine meshes when their geometry version moves on, and skinned ones every frame. For the
 * skinned ones, addSkinned gathers vertices by colour, uploadSkinned sends the groups to the GPU,
 * and endFrame empties the list of groups for the next frame.
 */
#include "desktop/internal/MeshCache.h"

#include "engine/physics/PoseInterpolation.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include "desktop/internal/GlFunctions.h"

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
    // The name is copied into a string only on a miss. Map entries stay in place, so references
    // returned earlier survive later additions.
    if (found == named_.end()) {
        found = named_.emplace(std::string(name), GpuMesh{}).first;
        found->second.fill(library_.mesh(name), GL_STATIC_DRAW);
    }
    return found->second;
}

// A mesh is filled again when its geometry changed, and when the mesh once at its address is gone.
const GpuMesh& MeshCache::engineMesh(const std::shared_ptr<engine::Mesh>& source) {
    // The key is a bare address, which a new mesh may reuse after the old one dies; comparing the
    // locked weak pointer tells them apart. A new entry holds no source, so it is filled at once.
    Uploaded& entry = uploaded_[source.get()];
    if (entry.source.lock() != source || entry.version != source->geometryVersion() ||
        !entry.gpu.vertexArray) {
        entry.gpu.fill(toMeshData(*source), source->dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        entry.source = source;
        entry.version = source->geometryVersion();
    }
    return entry.gpu;
}

MeshCache::SkinnedPart MeshCache::addSkinned(const engine::SkinnedMeshRenderer& renderer,
                                             const glm::vec4& color, const engine::PoseInterpolation& drawn) {
    renderer.skin(positions_, normals_,
                  [&drawn](const engine::Pose& pose) { return drawn.drawnMatrix(pose); });
    // Colours must match exactly to share a group.
    size_t group = 0;
    while (group < groupColors_.size() && groupColors_[group] != color)
        ++group;
    if (group == groupColors_.size()) {
        groupColors_.push_back(color);
        // groupData_ may still hold more groups than this frame has claimed. A slot is emptied
        // when its first renderer claims it, which keeps the memory of earlier frames.
        if (groupData_.size() < groupColors_.size())
            groupData_.emplace_back();
        groupData_[group].vertices.clear();
        groupData_[group].indices.clear();
    }
    MeshData& data = groupData_[group];
    // Indices count from the renderer's own first vertex, so they are shifted by what the group
    // already holds: after 100 vertices, index 5 becomes 105.
    const auto base = static_cast<std::uint32_t>(data.vertices.size());
    SkinnedPart part{group,
                     static_cast<int>(data.indices.size()),
                     static_cast<int>(renderer.sharedMesh->triangles.size()),
                     {}};
    glm::vec3 low(positions_.empty() ? glm::vec3(0.0f) : positions_.front()), high = low;
    for (size_t v = 0; v < positions_.size(); ++v) {
        data.vertices.push_back({positions_[v], normals_[v], vertexShade(*renderer.sharedMesh, v)});
        low = glm::min(low, positions_[v]);
        high = glm::max(high, positions_[v]);
    }
    for (std::uint32_t index : renderer.sharedMesh->triangles)
        data.indices.push_back(base + index);
    part.bounds = {(low + high) * 0.5f, (high - low) * 0.5f};
    return part;
}

void MeshCache::uploadSkinned() {
    // The list never shrinks, so buffers beyond this frame's groups wait for a busier one.
    if (skinned_.size() < groupColors_.size())
        skinned_.resize(groupColors_.size());
    for (size_t group = 0; group < groupColors_.size(); ++group)
        skinned_[group].fill(groupData_[group], GL_STREAM_DRAW);
}

void MeshCache::endFrame() {
    // From here the group numbers in this frame's SkinnedPart values are no longer valid.
    groupColors_.clear();
    for (auto entry = uploaded_.begin(); entry != uploaded_.end();)
        if (entry->second.source.expired()) {
            entry->second.gpu.release();
            entry = uploaded_.erase(entry);
        } else
            ++entry;
}

} // namespace desktop::internal
