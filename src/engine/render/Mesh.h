#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// An axis-aligned box given by its centre and half sizes.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
};

// A named set of per-vertex position offsets, mixed in by a weight from 0 to 100.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltas;
};

// Triangles over vertices with their attributes, in object-local space. The geometry version
// grows with every notice of changed geometry, so renderers and mesh colliders that remember the
// version they built from can tell when to rebuild. Skinning is rigid: each vertex follows one
// bone, placed by the inverse of that bone's bind pose.
class Mesh {
public:
    static constexpr int uvChannelCount = 8;

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles; // three indices per triangle
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::array<std::vector<glm::vec2>, uvChannelCount> uv;
    std::vector<glm::vec4> colors;
    Bounds bounds;
    int subMeshCount = 1;
    bool readable = true;
    std::vector<BlendShape> blendShapes;
    std::vector<std::uint8_t> boneIndices; // one per vertex, or empty when not skinned
    std::vector<glm::mat4> bindPoses;      // mesh space to bone space, one per bone

    /// Whether the mesh is marked for frequent changes.
    bool dynamic() const { return dynamic_; }
    /// Marks the mesh as changing often (its users keep it in memory they can rewrite).
    void markDynamic() { dynamic_ = true; }

    /// Recomputes every vertex normal as the normalised sum of its triangles' face normals.
    void recalculateNormals();
    /// Recomputes the bounds from the vertices.
    void recalculateBounds();
    /// Tells the users of the mesh that its geometry changed.
    void notifyGeometryChanged() { ++geometryVersion_; }
    /// Grows with every notice of changed geometry.
    std::uint64_t geometryVersion() const { return geometryVersion_; }
    /// The number of triangles.
    size_t triangleCount() const { return triangles.size() / 3; }

private:
    bool dynamic_ = false;
    std::uint64_t geometryVersion_ = 0;
};

} // namespace engine
