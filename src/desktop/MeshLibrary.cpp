/*
 * Converts generated engine meshes into the renderer's vertex layout and keeps each result under
 * the name it was asked for. Entries are not removed, and a map does not move its elements, so a
 * returned reference stays good while the library lives.
 */
#include "desktop/MeshLibrary.h"

#include "engine/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGenerators.h"

namespace desktop {

glm::vec3 vertexShade(const engine::Mesh& mesh, size_t index) {
    return index < mesh.colors.size() ? glm::vec3(mesh.colors[index]) : glm::vec3(1.0f);
}

MeshData toMeshData(const engine::Mesh& mesh) {
    MeshData data;
    data.vertices.reserve(mesh.vertices.size());
    // Positions set the vertex count; a missing normal becomes zero and a missing colour white.
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        data.vertices.push_back({mesh.vertices[i],
                                 i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f),
                                 vertexShade(mesh, i)});
    data.indices = mesh.triangles;
    return data;
}

const MeshData& MeshLibrary::mesh(std::string_view name) {
    auto found = meshes_.find(name);
    if (found == meshes_.end())
        found = meshes_.emplace(std::string(name), generate(name)).first;
    // A box made for an unknown name is stored under that name too, so asking again neither warns
    // nor generates.
    return found->second;
}

MeshData MeshLibrary::generate(std::string_view name) {
    if (auto generated = engine::meshes::named(name))
        return toMeshData(*generated);
    engine::Log::warning("no mesh called \"" + std::string(name) + "\"; drawing a box instead");
    return toMeshData(*engine::meshes::named("box"));
}

} // namespace desktop
