#include "desktop/MeshLibrary.h"

#include "engine/Log.h"

#include <cmath>
#include <numbers>

namespace desktop {
namespace {

constexpr int latheSegments = 32;

void addQuad(MeshData& mesh, const glm::vec3 corners[4], glm::vec3 normal) {
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i)
        mesh.vertices.push_back({corners[i], normal});
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices.push_back(base + index);
}

// Six faces of a unit cube; each face's corners run counter-clockwise seen from outside in a
// left-handed frame (x right, y up, z forward).
MeshData box() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            if (sign < 0.0f)
                std::swap(u, v);
            glm::vec3 centre = normal * 0.5f;
            const glm::vec3 corners[4] = {centre - u - v, centre - u + v, centre + u + v, centre + u - v};
            addQuad(mesh, corners, normal);
        }
    return mesh;
}

MeshData plane() {
    MeshData mesh;
    const glm::vec3 corners[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    addQuad(mesh, corners, {0, 1, 0});
    return mesh;
}

struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal; // (outward, up)
};

// Spins a profile running from bottom to top about the y axis.
MeshData lathe(const std::vector<ProfilePoint>& profile) {
    MeshData mesh;
    for (const ProfilePoint& point : profile)
        for (int segment = 0; segment <= latheSegments; ++segment) {
            float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / latheSegments;
            glm::vec3 around(std::cos(angle), 0.0f, std::sin(angle));
            mesh.vertices.push_back({around * point.radius + glm::vec3(0, point.y, 0),
                                     around * point.normal.x + glm::vec3(0, point.normal.y, 0)});
        }
    const std::uint32_t row = latheSegments + 1;
    for (std::uint32_t ring = 0; ring + 1 < profile.size(); ++ring)
        for (std::uint32_t segment = 0; segment < latheSegments; ++segment) {
            std::uint32_t a = ring * row + segment, b = a + 1, c = a + row, d = c + 1;
            for (std::uint32_t index : {a, d, c, a, b, d})
                mesh.indices.push_back(index);
        }
    return mesh;
}

// A quarter circle of radius 0.5 around height `centreY`, from angle `from` to `to` (radians from the equator).
void addArc(std::vector<ProfilePoint>& profile, float centreY, float from, float to, int steps) {
    for (int step = 0; step <= steps; ++step) {
        float angle = from + (to - from) * static_cast<float>(step) / static_cast<float>(steps);
        glm::vec2 normal(std::cos(angle), std::sin(angle));
        profile.push_back({0.5f * normal.x, centreY + 0.5f * normal.y, normal});
    }
}

MeshData sphere() {
    std::vector<ProfilePoint> profile;
    constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
    addArc(profile, 0.0f, -halfPi, halfPi, 16);
    return lathe(profile);
}

MeshData capsule() {
    std::vector<ProfilePoint> profile;
    constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
    addArc(profile, -0.5f, -halfPi, 0.0f, 8);
    addArc(profile, 0.5f, 0.0f, halfPi, 8);
    return lathe(profile);
}

} // namespace

const MeshData& MeshLibrary::mesh(std::string_view name) {
    auto found = meshes_.find(name);
    if (found == meshes_.end())
        found = meshes_.emplace(std::string(name), generate(name)).first;
    return found->second;
}

MeshData MeshLibrary::generate(std::string_view name) {
    if (name == "box")
        return box();
    if (name == "plane")
        return plane();
    if (name == "sphere")
        return sphere();
    if (name == "capsule")
        return capsule();
    engine::Log::warning("no mesh called \"" + std::string(name) + "\"; drawing a box instead");
    return box();
}

} // namespace desktop
