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
class SkinnedMeshRenderer;
}

namespace desktop::internal {

// The meshes of the scene on the GPU: generated meshes by name, engine meshes as of their geometry
// version (a dented mesh is filled again after its notice of changed geometry), and the skinned
// meshes of the frame, skinned on the CPU into world space. Needs a current context for its life.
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
    /// A buffer of this frame holding `renderer`'s mesh as its bones now stand, in world space.
    const GpuMesh& skinned(const engine::SkinnedMeshRenderer& renderer);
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
    size_t skinnedInUse_ = 0;
    MeshData skinnedData_;
    std::vector<glm::vec3> positions_, normals_;
};

} // namespace desktop::internal
