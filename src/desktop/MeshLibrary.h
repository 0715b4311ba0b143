#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Mesh;
}

namespace desktop {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Indexed triangles; a triangle facing the camera runs counter-clockwise on screen (the engine's
// frame is left-handed: x right, y up, z forward).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// The positions, normals and triangles of an engine mesh, as the renderer uploads them.
MeshData toMeshData(const engine::Mesh& mesh);

// The generated meshes a MeshRenderer names (engine::meshes::named), converted once each.
class MeshLibrary {
public:
    /// The mesh called `name`, generated on first use; an unknown name gets the box and one warning.
    const MeshData& mesh(std::string_view name);

private:
    static MeshData generate(std::string_view name);

    std::map<std::string, MeshData, std::less<>> meshes_;
};

} // namespace desktop
