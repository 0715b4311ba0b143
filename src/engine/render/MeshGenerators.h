#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Meshes built from code, sized like the usual editor primitives so scene data reads naturally:
// a unit "box", a "sphere" of diameter 1, a "capsule" 2 tall along y with radius 0.5, a "cylinder"
// 2 tall with radius 0.5 (all centred on the origin), a 10 x 10 "plane" in x-z facing +y, and the
// low-poly "humanoidBody" and "humanoidHead" of a 1.8 m character standing on the origin and
// facing +z, skinned to the bones of humanoidBones(); the weapons and hands of WeaponMeshes.h
// are named as their functions there. Triangles run counter-clockwise seen from
// outside in the engine's left-handed frame.
namespace meshes {

/// One bone of the generated humanoid: its name, the index of its parent (-1 for the root) and
/// its position relative to the parent when standing.
struct HumanoidBone {
    std::string name;
    int parent;
    glm::vec3 localPosition;
};

/// The humanoid's bones, parents before children; the first is the hips.
const std::vector<HumanoidBone>& humanoidBones();
/// The names of the bones the body mesh is skinned to, in the order of its bone indices.
std::vector<std::string> humanoidBodyBoneNames();
/// The name of the one bone the head mesh is skinned to.
const std::string& humanoidHeadBoneName();
/// The name of the head's blend shape 0, which closes the eyes at weight 100.
inline constexpr std::string_view eyeBlendShape = "eyesClosed";

Mesh box();
Mesh plane();
Mesh sphere();
Mesh capsule();
Mesh cylinder();
Mesh humanoidBody();
Mesh humanoidHead();

/// The shared generated mesh called `name`, built on first use; nullptr for an unknown name.
std::shared_ptr<Mesh> named(std::string_view name);

} // namespace meshes
} // namespace engine
