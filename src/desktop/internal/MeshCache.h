#pragma once

#include "desktop/MeshLibrary.h"
#include "desktop/internal/GpuMesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PoseInterpolation;
class SkinnedMeshRenderer;
} // namespace engine

namespace desktop::internal {

// The meshes of the scene on the GPU: generated meshes by name, engine meshes as of their geometry
// version (a dented mesh is filled again after its notice of changed geometry), and the skinned
// meshes of the frame, skinned on the CPU into world space and merged by colour, so that the
// bodies of a crowd of characters take one draw. Needs a current context for its life.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The generated mesh called `name`.
    const GpuMesh& named(std::string_view name);
    /// The engine mesh `source`, filled again when its geometry changed since the last fill.
    const GpuMesh& engineMesh(const std::shared_ptr<engine::Mesh>& source);
    // Where a skinned renderer's triangles went: the merged mesh of its colour, a range of its indices.
    struct SkinnedPart {
        size_t group;
        int firstIndex, indexCount;
        engine::Bounds bounds; // world space
    };

    /// Adds `renderer`'s mesh as `drawn` draws its bones, in world space, to the frame's merged mesh
    /// of `color`.
    SkinnedPart addSkinned(const engine::SkinnedMeshRenderer& renderer, const glm::vec4& color,
                           const engine::PoseInterpolation& drawn);
    /// Uploads the merged skinned meshes of the frame; call after the last addSkinned.
    void uploadSkinned();
    /// The number of merged skinned meshes this frame.
    size_t skinnedGroups() const { return groupColors_.size(); }
    /// The merged skinned mesh `group`, uploaded.
    const GpuMesh& skinnedGroup(size_t group) const { return skinned_[group]; }
    /// The colour of merged skinned mesh `group`.
    const glm::vec4& skinnedColor(size_t group) const { return groupColors_[group]; }
    /// Ends a frame: the skinned buffers become free again and meshes no longer held are released.
    void endFrame();

private:
    struct Uploaded {
        std::weak_ptr<const engine::Mesh> source;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };

    MeshLibrary library_;
    std::map<std::string, GpuMesh, std::less<>> named_;
    std::map<const engine::Mesh*, Uploaded> uploaded_;
    std::vector<GpuMesh> skinned_;
    std::vector<glm::vec4> groupColors_;
    std::vector<MeshData>
        groupData_; // kept across frames for their memory; the first skinnedGroups() are this frame's
    std::vector<glm::vec3> positions_, normals_;
};

} // namespace desktop::internal
