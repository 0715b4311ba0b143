#include "engine/render/Mesh.h"

namespace engine {

// The frame is left-handed, so a triangle that runs counter-clockwise seen from outside has its
// plain cross product pointing inwards; the outward normal is the reverse.
void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        glm::vec3 face = glm::cross(vertices[c] - vertices[a], vertices[b] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& normal : normals) {
        float length = glm::length(normal);
        normal = length > 0.0f ? normal / length : glm::vec3(0.0f);
    }
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    glm::vec3 low = vertices.front(), high = vertices.front();
    for (const glm::vec3& vertex : vertices) {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    bounds = {(low + high) * 0.5f, (high - low) * 0.5f};
}

} // namespace engine
