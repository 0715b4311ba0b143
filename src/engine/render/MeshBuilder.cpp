/*
 * Builds boxes, tubes, balls and slabs and appends them to one mesh, so several calls add up to a
 * single model. Each shape works out its corners with outward normals and hands them to triangle
 * or quad. Since triangle settles the winding from the normals, a shape need not list its corners
 * in a particular direction. Triangles share no vertices, which lets neighbouring faces keep
 * separate normals and colours.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <vector>

namespace engine::meshes {
namespace {

glm::vec3 transformPoint(const glm::mat4& placement, glm::vec3 point) {
    return glm::vec3(placement * glm::vec4(point, 1.0f));
}

glm::vec3 transformNormal(const glm::mat4& placement, glm::vec3 normal) {
    // The inverse transpose keeps normals at right angles to their surface under uneven scale: at
    // scale (2, 1, 1) a normal along (1, 1, 0) turns to (0.5, 1, 0) before normalising. A scale of
    // zero on an axis has no inverse.
    return glm::normalize(glm::transpose(glm::inverse(glm::mat3(placement))) * normal);
}

// A unit vector at right angles to `axis`.
glm::vec3 across(glm::vec3 axis) {
    // An axis close to y would make the cross product with y nearly vanish, so x steps in.
    glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, helper));
}

} // namespace

glm::mat4 MeshBuilder::place(glm::vec3 position, glm::vec3 degrees, glm::vec3 scale) {
    // A point is scaled first, then turned about z, x and y, then moved. With scale (2, 1, 1), 90
    // degrees about y and position (0, 0, 5), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2)
    // and finally (0, 0, 3).
    glm::vec3 radians = glm::radians(degrees);
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), position);
    placement = glm::rotate(placement, radians.y, glm::vec3(0, 1, 0));
    placement = glm::rotate(placement, radians.x, glm::vec3(1, 0, 0));
    placement = glm::rotate(placement, radians.z, glm::vec3(0, 0, 1));
    return glm::scale(placement, scale);
}

// The cross product of a counter-clockwise triangle points inwards in the left-handed frame, so a
// triangle whose cross product leans along its normals is turned over. Slivers are dropped.
void MeshBuilder::triangle(Corner a, Corner b, Corner c) {
    glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
    // The length is twice the triangle's area.
    if (glm::length(cross) < 1e-10f)
        return;
    if (glm::dot(cross, a.normal + b.normal + c.normal) > 0.0f)
        std::swap(b, c);
    auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const Corner& corner : {a, b, c}) {
        mesh_.vertices.push_back(corner.position);
        mesh_.normals.push_back(corner.normal);
        // Colours and the first uv channel get an entry for each vertex too, so their arrays stay
        // in step with the positions.
        mesh_.uv[0].push_back(glm::vec2(0.0f));
        mesh_.colors.push_back(colour_);
    }
    mesh_.triangles.insert(mesh_.triangles.end(), {first, first + 1, first + 2});
}

void MeshBuilder::box(const glm::mat4& placement) {
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // Each face of the unit cube lies half a unit out along its normal, spanned by the
            // other two axes. Axis 0 with sign 1 gives x = 0.5, with u along y and v along z.
            glm::vec3 normal(0.0f), u(0.0f), v(0.0f);
            normal[axis] = sign;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            glm::vec3 face = normal * 0.5f, out = transformNormal(placement, normal);
            auto corner = [&](glm::vec3 local) { return Corner{transformPoint(placement, local), out}; };
            quad(corner(face - u - v), corner(face + u - v), corner(face + u + v), corner(face - u + v));
        }
}

void MeshBuilder::box(glm::vec3 centre, glm::vec3 size) {
    box(glm::scale(glm::translate(glm::mat4(1.0f), centre), size));
}

void MeshBuilder::tube(glm::vec3 from, glm::vec3 to, float radiusFrom, float radiusTo, int segments) {
    glm::vec3 axis = to - from;
    float length = glm::length(axis);
    // The ends must differ, or this divides by zero.
    axis /= length;
    const glm::vec3 u = across(axis), v = glm::cross(axis, u);
    // The side leans by the change of radius over the length.
    float slope = (radiusFrom - radiusTo) / length;
    auto around = [&](int segment) {
        float angle = 2.0f * pi * static_cast<float>(segment) / static_cast<float>(segments);
        return u * std::cos(angle) + v * std::sin(angle);
    };
    for (int segment = 0; segment < segments; ++segment) {
        glm::vec3 here = around(segment), next = around(segment + 1);
        // Tilts the normal towards the narrower end: radii 2 and 1 over a length of 2 give a slope
        // of 0.5, and equal radii give none.
        glm::vec3 hereNormal = glm::normalize(here + axis * slope),
                  nextNormal = glm::normalize(next + axis * slope);
        quad({from + here * radiusFrom, hereNormal}, {from + next * radiusFrom, nextNormal},
             {to + next * radiusTo, nextNormal}, {to + here * radiusTo, hereNormal});
        // One wedge of each end cap. Where the radius is zero the wedge has no area and triangle
        // drops it, so a cone needs no special case.
        triangle({from, -axis}, {from + here * radiusFrom, -axis}, {from + next * radiusFrom, -axis});
        triangle({to, axis}, {to + here * radiusTo, axis}, {to + next * radiusTo, axis});
    }
}

void MeshBuilder::ball(glm::vec3 centre, glm::vec3 radii, int segments) {
    // Half as many rings as segments gives equal steps in latitude and longitude, 30 degrees each
    // for 12 segments. Fewer than 2 segments add nothing.
    const int rings = segments / 2;
    auto corner = [&](int ring, int segment) {
        float latitude = pi * (static_cast<float>(ring) / static_cast<float>(rings) - 0.5f);
        float longitude = 2.0f * pi * static_cast<float>(segment) / static_cast<float>(segments);
        glm::vec3 unit(std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                       std::cos(latitude) * std::sin(longitude));
        // Dividing by the radii gives the normal of the stretched surface, so no radius may be
        // zero.
        return Corner{centre + unit * radii, glm::normalize(unit / radii)};
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment)
            quad(corner(ring, segment), corner(ring, segment + 1), corner(ring + 1, segment + 1),
                 corner(ring + 1, segment));
}

void MeshBuilder::slab(std::span<const glm::vec2> outline, float thickness, const glm::mat4& placement) {
    // Both faces are fans around the average of the points, so each edge must be in plain view
    // from there, as in a convex outline. An empty outline adds nothing.
    glm::vec2 middle(0.0f);
    for (glm::vec2 point : outline)
        middle += point;
    middle /= static_cast<float>(outline.size());
    const float half = thickness / 2.0f;
    auto at = [&](glm::vec2 point, float z) { return transformPoint(placement, glm::vec3(point, z)); };
    for (size_t i = 0; i < outline.size(); ++i) {
        glm::vec2 here = outline[i], next = outline[(i + 1) % outline.size()];
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 normal = transformNormal(placement, {0.0f, 0.0f, side});
            triangle({at(middle, side * half), normal}, {at(here, side * half), normal},
                     {at(next, side * half), normal});
        }
        glm::vec2 edge = next - here, outward(edge.y, -edge.x);
        // The perpendicular is flipped if it points towards the middle, so the outline may run
        // either way round.
        if (glm::dot(outward, (here + next) * 0.5f - middle) < 0.0f)
            outward = -outward;
        glm::vec3 normal = transformNormal(placement, glm::vec3(outward, 0.0f));
        quad({at(here, -half), normal}, {at(next, -half), normal}, {at(next, half), normal},
             {at(here, half), normal});
    }
}

} // namespace engine::meshes
