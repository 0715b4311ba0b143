#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <numbers>
#include <span>

namespace engine::meshes {

inline constexpr float pi = std::numbers::pi_v<float>;

// Adds solid parts to a mesh, each in the colour set last, so one mesh can carry the look of a
// model made of several materials (steel, wood, grip) in its vertex colours. Every face is wound
// counter-clockwise seen from outside, whatever the part's placement, and gets its own vertices,
// so its normals stay sharp at the edges.
class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

    /// The colour of the parts added from now on (it tints the material's colour).
    void colour(glm::vec3 rgb) { colour_ = glm::vec4(rgb, 1.0f); }
    /// A unit box centred on the origin, placed by `placement` (which may scale it).
    void box(const glm::mat4& placement);
    /// An axis-aligned box of `size` around `centre`.
    void box(glm::vec3 centre, glm::vec3 size);
    /// A capped round tube from `from` to `to`, its radius running from `radiusFrom` to `radiusTo`.
    void tube(glm::vec3 from, glm::vec3 to, float radiusFrom, float radiusTo, int segments = 12);
    /// An ellipsoid of `radii` around `centre`.
    void ball(glm::vec3 centre, glm::vec3 radii, int segments = 12);
    /// A flat slab: `outline` (in the x-y plane, every edge seen from its centroid)
    /// extruded `thickness` along z, placed by `placement`.
    void slab(std::span<const glm::vec2> outline, float thickness, const glm::mat4& placement);

    /// The placement of a part at `position`, turned by `degrees` about x, y and z (in that order of
    /// application: z, then x, then y, as poses turn), scaled by `scale`.
    static glm::mat4 place(glm::vec3 position, glm::vec3 degrees, glm::vec3 scale = glm::vec3(1.0f));

private:
    struct Corner {
        glm::vec3 position;
        glm::vec3 normal;
    };
    void triangle(Corner a, Corner b, Corner c);
    void quad(Corner a, Corner b, Corner c, Corner d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    Mesh& mesh_;
    glm::vec4 colour_{1.0f};
};

} // namespace engine::meshes
