#pragma once

#include "desktop/internal/GpuMesh.h"
#include "desktop/internal/MeshCache.h"

#include <vector>

namespace engine {
class Host;
class PoseInterpolation;
} // namespace engine

namespace desktop::internal {

// The surfaces a frame draws (active mesh and skinned mesh renderers), with their instances in one
// GPU buffer grouped by mesh, so that the copies of one mesh (the crates of a level, the parts of
// a floor) take one instanced draw in every pass, as do the skinned meshes of one colour, merged.
// The translucent copies come after all the opaque ones. Draws with the program in use.
class SurfaceBatches {
public:
    struct Surface {
        const GpuMesh* mesh;
        int instance;               // index into the instance buffer
        int firstIndex, indexCount; // its triangles in the mesh (part of a merged skinned mesh)
        engine::Bounds bounds;      // world space
        bool outline;
    };

    SurfaceBatches();
    ~SurfaceBatches();
    SurfaceBatches(const SurfaceBatches&) = delete;
    SurfaceBatches& operator=(const SurfaceBatches&) = delete;

    /// Gathers the surfaces of `world` where `drawn` draws them (their meshes from `meshes`) and
    /// uploads their instances.
    void collect(engine::Host& world, const engine::PoseInterpolation& drawn, MeshCache& meshes);
    /// Draws every surface, one instanced draw per mesh; returns the number of draws.
    int drawAll() const;
    /// Draws the opaque surfaces alone, as drawAll() does; returns the number of draws.
    int drawOpaque() const;
    /// Draws the translucent surfaces alone, as drawAll() does; returns the number of draws.
    int drawTranslucent() const;
    /// Draws surface `index` alone; returns the number of draws.
    int drawOne(size_t index) const;

    const std::vector<Surface>& surfaces() const { return surfaces_; }
    /// The world bounds of every surface; empty bounds at the origin when there is none.
    const engine::Bounds& bounds() const { return bounds_; }

private:
    struct Batch {
        const GpuMesh* mesh;
        int first, count;
        bool translucent;
    };

    struct Pending {
        MeshCache::SkinnedPart part;
        bool outline;
    };

    int addInstance(const GpuMesh& mesh, const glm::mat4& model, const glm::vec4& color);
    void addSurface(Surface surface);
    void addSkinned(const MeshCache& meshes);
    void group();
    int drawBatches(size_t first, size_t end) const;

    std::vector<Surface> surfaces_;
    std::vector<MeshInstance> instances_;
    std::vector<const GpuMesh*> instanceMeshes_;
    std::vector<Pending> skinned_;
    std::vector<Batch> batches_;
    size_t opaqueBatches_ = 0; // the translucent batches follow them
    // Working lists of collect(), kept so that a frame reuses their memory.
    std::vector<int> groupInstances_;
    std::vector<size_t> order_;
    std::vector<MeshInstance> sorted_;
    std::vector<int> newIndex_;
    engine::Bounds bounds_;
    unsigned instanceBuffer_ = 0;
};

} // namespace desktop::internal
