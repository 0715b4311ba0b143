/*
 * Builds the primitive and humanoid meshes from a few shape helpers and hands out generated meshes
 * by name. The helpers append to one mesh and offset their triangle indices by the vertices
 * already there, so shapes can be combined in turn. Limbs, neck and head take their places from
 * the standing bone table, which also yields the bind poses, so geometry and skeleton stay in
 * step. The generators here finish by naming the mesh and computing its bounds; named() runs a
 * generator on the first request and keeps the result for later callers.
 */
#include "engine/render/MeshGenerators.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/WeaponMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <mutex>
#include <numbers>

namespace engine::meshes {
namespace {

constexpr int primitiveSegments = 32;
constexpr int limbSegments = 8;

// The normal is given with the point, not derived from its neighbours, so straight walls and round
// caps each get exact shading.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal; // (outward, up)
};

// Call this once the vertices are complete: bounds computed earlier would miss whatever is
// appended afterwards.
void finish(Mesh& mesh, std::string name) {
    mesh.name = std::move(name);
    mesh.recalculateBounds();
}

// Appends a box of `size` around `center`; each face's corners run counter-clockwise seen from outside.
void appendBox(Mesh& mesh, glm::vec3 center, glm::vec3 size) {
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            // Cyclic axis order winds the positive face correctly. The negative face is seen from
            // the other side, so swapping u and v reverses its corners to match.
            if (sign < 0.0f)
                std::swap(u, v);
            glm::vec3 face = normal * 0.5f;
            const glm::vec3 corners[4] = {face - u - v, face - u + v, face + u + v, face + u - v};
            const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (int i = 0; i < 4; ++i) {
                // The corners are those of a unit box, so the size is applied per component before
                // the move: 0.5 along x with a width of 0.32 lands 0.16 from the center.
                mesh.vertices.push_back(center + corners[i] * size);
                mesh.normals.push_back(normal);
                mesh.uv[0].push_back(uvs[i]);
            }
            for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
                mesh.triangles.push_back(base + index);
        }
}

// Spins a profile running from bottom to top about the y axis through `center`.
void appendLathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments, glm::vec3 center) {
    auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (size_t row = 0; row < profile.size(); ++row) {
        const ProfilePoint& point = profile[row];
        // The last column repeats the first one's position so that u ends at 1 instead of jumping
        // back to 0; 32 segments therefore give 33 vertices per row.
        for (int segment = 0; segment <= segments; ++segment) {
            float angle = 2.0f * pi * static_cast<float>(segment) / static_cast<float>(segments);
            glm::vec3 around(std::cos(angle), 0.0f, std::sin(angle));
            mesh.vertices.push_back(center + around * point.radius + glm::vec3(0, point.y, 0));
            mesh.normals.push_back(around * point.normal.x + glm::vec3(0, point.normal.y, 0));
            // The profile needs at least two points, as v divides by the row count minus one.
            mesh.uv[0].push_back({static_cast<float>(segment) / static_cast<float>(segments),
                                  static_cast<float>(row) / static_cast<float>(profile.size() - 1)});
        }
    }
    const auto rowLength = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring + 1 < profile.size(); ++ring)
        for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(segments); ++segment) {
            // a and b are neighbours on the lower row, c and d sit above them. The triangles face
            // outward only while the profile runs upward. At a pole two of the corners coincide,
            // so one triangle of the pair has no area.
            std::uint32_t a = first + ring * rowLength + segment, b = a + 1, c = a + rowLength, d = c + 1;
            for (std::uint32_t index : {a, d, c, a, b, d})
                mesh.triangles.push_back(index);
        }
}

// An arc of `radius` around height `centreY`, from angle `from` to `to` (radians from the equator).
void addArc(std::vector<ProfilePoint>& profile, float radius, float centreY, float from, float to,
            int steps) {
    // Both ends are included, so `steps` spans give steps + 1 rows; `steps` must be at least 1 for
    // the division below.
    for (int step = 0; step <= steps; ++step) {
        float angle = from + (to - from) * static_cast<float>(step) / static_cast<float>(steps);
        glm::vec2 normal(std::cos(angle), std::sin(angle));
        if (std::abs(normal.x) < 1e-6f)
            normal = {0.0f, normal.y > 0.0f ? 1.0f : -1.0f}; // the poles collapse to one point
        profile.push_back({radius * normal.x, centreY + radius * normal.y, normal});
    }
}

std::vector<ProfilePoint> sphereProfile(float radius, int steps) {
    std::vector<ProfilePoint> profile;
    addArc(profile, radius, 0.0f, -pi / 2.0f, pi / 2.0f, steps);
    return profile;
}

// A capsule whose hemisphere centres lie `halfLength` above and below its centre.
std::vector<ProfilePoint> capsuleProfile(float radius, float halfLength, int steps) {
    std::vector<ProfilePoint> profile;
    // Each arc brings its own equator row with a level normal, and the quads joining those two
    // rows form the straight wall. With 8 steps the profile has 18 rows.
    addArc(profile, radius, -halfLength, -pi / 2.0f, 0.0f, steps);
    addArc(profile, radius, halfLength, 0.0f, pi / 2.0f, steps);
    return profile;
}

// A flat disc facing up (+y) or down at height `y`, as a fan around its centre.
void appendDisc(Mesh& mesh, float radius, float y, bool up) {
    auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    mesh.vertices.push_back({0.0f, y, 0.0f});
    mesh.normals.push_back(normal);
    mesh.uv[0].push_back({0.5f, 0.5f});
    for (int segment = 0; segment < primitiveSegments; ++segment) {
        float angle = 2.0f * pi * static_cast<float>(segment) / primitiveSegments;
        glm::vec2 around(std::cos(angle), std::sin(angle));
        mesh.vertices.push_back({radius * around.x, y, radius * around.y});
        mesh.normals.push_back(normal);
        mesh.uv[0].push_back(0.5f + 0.5f * around);
    }
    for (std::uint32_t segment = 0; segment < primitiveSegments; ++segment) {
        // The modulo joins the last rim vertex to the first. No repeated vertex is needed here,
        // because the texture coordinates lie flat across the disc and have no seam.
        std::uint32_t here = centre + 1 + segment, next = centre + 1 + (segment + 1) % primitiveSegments;
        // An array, not a chosen initializer list: the list's elements would be gone before the loop.
        std::array<std::uint32_t, 3> triangle =
            up ? std::array{centre, here, next} : std::array{centre, next, here};
        mesh.triangles.insert(mesh.triangles.end(), triangle.begin(), triangle.end());
    }
}

// Gives every vertex added since `from` to `bone`.
void assignBone(Mesh& mesh, size_t from, std::uint8_t bone) {
    // Call this right after each part is appended. The resize gives `bone` to every vertex that
    // has no entry yet, so an earlier part left unassigned would be taken over too.
    mesh.boneIndices.resize(mesh.vertices.size(), bone);
    std::fill(mesh.boneIndices.begin() + static_cast<std::ptrdiff_t>(from), mesh.boneIndices.end(), bone);
}

// Walks from the bone up to the root and sums the offsets, which is enough because standing bones
// are unrotated. The head gets 0.28 + 0.2 + 0.12 + 0.95 = 1.55 in height. An index of -1 skips the
// loop and yields the origin.
glm::vec3 standingPosition(int bone) {
    const auto& bones = humanoidBones();
    glm::vec3 position(0.0f);
    for (int at = bone; at >= 0; at = bones[static_cast<size_t>(at)].parent)
        position += bones[static_cast<size_t>(at)].localPosition;
    return position;
}

int boneIndex(std::string_view name) {
    const auto& bones = humanoidBones();
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The bind poses of bones standing unrotated, in the order of `names`.
std::vector<glm::mat4> bindPosesOf(const std::vector<std::string>& names) {
    std::vector<glm::mat4> poses;
    // A bind pose takes a vertex from mesh space into its bone's space. With no rotation, the
    // inverse of the standing placement is just the negated position, so a bone in its standing
    // pose leaves its vertices where they were built.
    for (const std::string& name : names)
        poses.push_back(glm::translate(glm::mat4(1.0f), -standingPosition(boneIndex(name))));
    return poses;
}

// A limb hanging from its bone: a capsule of `length` (tip to tip) below the bone's joint.
void appendLimb(Mesh& mesh, std::string_view bone, float length, float radius, std::uint8_t index) {
    size_t from = mesh.vertices.size();
    glm::vec3 joint = standingPosition(boneIndex(bone));
    // The hemisphere centres lie one radius inside the tips: length 0.3 and radius 0.055 give a
    // half length of 0.095. Moving the centre down by half the length puts the upper tip on the
    // joint. The length must be at least twice the radius, or the two arcs would cross.
    appendLathe(mesh, capsuleProfile(radius, length / 2.0f - radius, 3), limbSegments,
                joint - glm::vec3(0.0f, length / 2.0f, 0.0f));
    assignBone(mesh, from, index);
}

// Unlike a limb, the box is placed directly in mesh space; the index only decides which bone moves
// it.
void appendTorsoPart(Mesh& mesh, glm::vec3 center, glm::vec3 size, std::uint8_t index) {
    size_t from = mesh.vertices.size();
    appendBox(mesh, center, size);
    assignBone(mesh, from, index);
}

} // namespace

// Parents are positions in this list, so inserting or reordering entries means renumbering the
// parents that follow.
const std::vector<HumanoidBone>& humanoidBones() {
    static const std::vector<HumanoidBone> bones = {
        {"mixamorig:Hips", -1, {0.0f, 0.95f, 0.0f}},
        {"mixamorig:Spine", 0, {0.0f, 0.12f, 0.0f}},
        {"mixamorig:Spine1", 1, {0.0f, 0.2f, 0.0f}},
        {"mixamorig:Head", 2, {0.0f, 0.28f, 0.0f}},
        {"mixamorig:LeftArm", 2, {-0.24f, 0.2f, 0.0f}},
        {"mixamorig:LeftForeArm", 4, {0.0f, -0.28f, 0.0f}},
        {"mixamorig:RightArm", 2, {0.24f, 0.2f, 0.0f}},
        {"mixamorig:RightForeArm", 6, {0.0f, -0.28f, 0.0f}},
        {"mixamorig:LeftUpLeg", 0, {-0.1f, -0.05f, 0.0f}},
        {"mixamorig:LeftLeg", 8, {0.0f, -0.42f, 0.0f}},
        {"mixamorig:RightUpLeg", 0, {0.1f, -0.05f, 0.0f}},
        {"mixamorig:RightLeg", 10, {0.0f, -0.42f, 0.0f}},
    };
    return bones;
}

// Leaving out the head shifts the later entries: the left arm is 4 in humanoidBones() but 3 here.
// Body bone indices, bind poses and the bones given to a renderer must all use this shorter order.
std::vector<std::string> humanoidBodyBoneNames() {
    std::vector<std::string> names;
    for (const HumanoidBone& bone : humanoidBones())
        if (bone.name != humanoidHeadBoneName())
            names.push_back(bone.name);
    return names;
}

const std::string& humanoidHeadBoneName() {
    static const std::string head = "mixamorig:Head";
    return head;
}

Mesh box() {
    Mesh mesh;
    appendBox(mesh, glm::vec3(0.0f), glm::vec3(1.0f));
    finish(mesh, "box");
    return mesh;
}

Mesh plane() {
    Mesh mesh;
    const glm::vec3 corners[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    for (const glm::vec3& corner : corners) {
        mesh.vertices.push_back(corner);
        mesh.normals.push_back({0, 1, 0});
        // Maps -5..5 to 0..1, so a texture covers the plane exactly once.
        mesh.uv[0].push_back({corner.x / 10.0f + 0.5f, corner.z / 10.0f + 0.5f});
    }
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    finish(mesh, "plane");
    return mesh;
}

Mesh sphere() {
    Mesh mesh;
    appendLathe(mesh, sphereProfile(0.5f, 16), primitiveSegments, glm::vec3(0.0f));
    finish(mesh, "sphere");
    return mesh;
}

Mesh capsule() {
    Mesh mesh;
    // Half length 0.5 plus radius 0.5 puts the tips at y = -1 and y = 1.
    appendLathe(mesh, capsuleProfile(0.5f, 0.5f, 8), primitiveSegments, glm::vec3(0.0f));
    finish(mesh, "capsule");
    return mesh;
}

Mesh cylinder() {
    Mesh mesh;
    // Two rows with level normals make the wall. The discs add rim vertices of their own with
    // vertical normals, which keeps the edge sharp.
    appendLathe(mesh, {{0.5f, -1.0f, {1.0f, 0.0f}}, {0.5f, 1.0f, {1.0f, 0.0f}}}, primitiveSegments,
                glm::vec3(0.0f));
    appendDisc(mesh, 0.5f, -1.0f, false);
    appendDisc(mesh, 0.5f, 1.0f, true);
    finish(mesh, "cylinder");
    return mesh;
}

Mesh humanoidBody() {
    Mesh mesh;
    std::vector<std::string> names = humanoidBodyBoneNames();
    // Looks up the index in the body's own order, the one bindPosesOf() follows below. A name
    // missing from the list would give its size, 11, which has no bind pose.
    auto index = [&](const std::string& name) {
        return static_cast<std::uint8_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    appendTorsoPart(mesh, {0.0f, 0.93f, 0.0f}, {0.32f, 0.2f, 0.2f}, index("mixamorig:Hips"));
    appendTorsoPart(mesh, {0.0f, 1.17f, 0.0f}, {0.34f, 0.22f, 0.2f}, index("mixamorig:Spine"));
    appendTorsoPart(mesh, {0.0f, 1.39f, 0.0f}, {0.4f, 0.24f, 0.22f}, index("mixamorig:Spine1"));
    for (std::string side : {"Left", "Right"}) {
        appendLimb(mesh, "mixamorig:" + side + "Arm", 0.3f, 0.055f, index("mixamorig:" + side + "Arm"));
        appendLimb(mesh, "mixamorig:" + side + "ForeArm", 0.3f, 0.05f,
                   index("mixamorig:" + side + "ForeArm"));
        appendLimb(mesh, "mixamorig:" + side + "UpLeg", 0.44f, 0.07f, index("mixamorig:" + side + "UpLeg"));
        // The knee stands at 0.95 - 0.05 - 0.42 = 0.48, so a length of 0.48 brings the lower tip
        // to the ground at y = 0.
        appendLimb(mesh, "mixamorig:" + side + "Leg", 0.48f, 0.06f, index("mixamorig:" + side + "Leg"));
    }
    mesh.bindPoses = bindPosesOf(names);
    finish(mesh, "humanoidBody");
    return mesh;
}

// A round head on a short neck, with two dark eyes on its front (+z) that blend shape 0 closes.
// The vertex colours darken the material's colour on the eyes only.
Mesh humanoidHead() {
    Mesh mesh;
    glm::vec3 neck = standingPosition(boneIndex(humanoidHeadBoneName()));
    appendLathe(mesh, {{0.05f, 0.0f, {1.0f, 0.0f}}, {0.05f, 0.06f, {1.0f, 0.0f}}}, limbSegments, neck);
    glm::vec3 centre = neck + glm::vec3(0.0f, 0.15f, 0.0f);
    appendLathe(mesh, sphereProfile(0.12f, 6), 12, centre);
    BlendShape eyes{std::string(eyeBlendShape), {}};
    // Deltas and colours run parallel to the vertices, so neck and head get zero movement and
    // white before the eyes are appended.
    eyes.deltas.assign(mesh.vertices.size(), glm::vec3(0.0f));
    mesh.colors.assign(mesh.vertices.size(), glm::vec4(1.0f));
    for (float side : {-1.0f, 1.0f}) {
        size_t from = mesh.vertices.size();
        glm::vec3 eye = centre + glm::vec3(0.048f * side, 0.02f, 0.105f);
        appendBox(mesh, eye, {0.04f, 0.05f, 0.03f});
        // Moves each corner nine tenths of the way to the eye's middle height. A top corner 0.025
        // above it drops by 0.0225, so a closed eye keeps a slit 0.005 high.
        for (size_t v = from; v < mesh.vertices.size(); ++v)
            eyes.deltas.push_back({0.0f, (eye.y - mesh.vertices[v].y) * 0.9f, 0.0f});
        // Resizing fills only the new entries, so the dark colour reaches just the eye added in
        // this pass.
        mesh.colors.resize(mesh.vertices.size(), glm::vec4(0.12f, 0.1f, 0.1f, 1.0f));
    }
    mesh.blendShapes.push_back(std::move(eyes));
    // Bone 0 means the head here, as this mesh has a single bind pose of its own.
    assignBone(mesh, 0, 0);
    mesh.bindPoses = {glm::translate(glm::mat4(1.0f), -neck)};
    finish(mesh, "humanoidHead");
    return mesh;
}

std::shared_ptr<Mesh> named(std::string_view name) {
    using Generator = Mesh (*)();
    static const std::map<std::string, Generator, std::less<>> generators = {
        {"box", box},
        {"plane", plane},
        {"sphere", sphere},
        {"capsule", capsule},
        {"cylinder", cylinder},
        {"humanoidBody", humanoidBody},
        {"humanoidHead", humanoidHead},
        {"pistol", pistol},
        {"shotgun", shotgun},
        {"ak47", ak47},
        {"m416", m416},
        {"cannon", cannon},
        {"bow", bow},
        {"slingshot", slingshot},
        {"shuriken", shuriken},
        {"knife", knife},
        {"grippingHand", grippingHand},
        {"webHand", webHand},
        {"ropeHand", ropeHand},
    };
    // Scenes may be parsed on a thread of their own while the renderer asks for meshes.
    static std::mutex building;
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> built;
    // Held through the build, so two threads asking for the same name share one mesh. A generator
    // must not call named() itself, because the mutex is not recursive.
    const std::lock_guard lock(building);
    if (auto found = built.find(name); found != built.end())
        return found->second;
    auto generator = generators.find(name);
    if (generator == generators.end())
        return nullptr;
    // The cache keeps its own reference, so the mesh outlives its users, and a change made through
    // the pointer reaches all of them.
    return built.emplace(std::string(name), std::make_shared<Mesh>(generator->second())).first->second;
}

} // namespace engine::meshes
