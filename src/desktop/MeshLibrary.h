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
    glm::vec3 shade{1.0f}; // the mesh's vertex colour, which the material's colour is multiplied by
};

/// The shade of vertex `index`: its colour, or white for a mesh without vertex colours.
glm::vec3 vertexShade(const engine::Mesh& mesh, size_t index);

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
