/*
 * Lays out a synthetic level as a flat list of nodes and turns that list into either template JSON
 * or live scene objects. generate fills the list parent first, and both outputs then read it
 * without changing it. nodeJson recurses through child lists while construct walks the list
 * straight through; their object order agrees because generate adds each subtree in full before
 * the next sibling. What a node carries has to change in nodeJson and construct together, with
 * components in the same order.
 */
#include "support/LevelBlueprint.h"

#include "engine/animation/AnimationController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game_flow/LevelData.h"
#include "ragdoll/characterscript.h"
#include "support/AddRegistered.h"

#include <array>

namespace bench_support {
namespace {

using engine::SceneObject;
using nlohmann::json;

constexpr int objectsPerCharacter = 20; // one character (body and head) for every 20 objects
// Shared by nodeJson and construct, so that both forms start characters in the same animation.
constexpr const char* idleController = "animation/humanoid";
constexpr const char* idleState = "Idle";

json vectorJson(glm::vec3 v) {
    return json::array({v.x, v.y, v.z});
}
json vectorJson(glm::vec4 v) {
    return json::array({v.x, v.y, v.z, v.w});
}

// Writes just the parts that differ from an identity pose, so an unmoved node gives an empty
// object and nodeJson leaves the pose out.
json poseJson(const LevelNode& node) {
    json pose = json::object();
    if (node.position != glm::vec3(0.0f))
        pose["position"] = vectorJson(node.position);
    if (node.rotationDegrees != glm::vec3(0.0f))
        pose["rotation"] = vectorJson(node.rotationDegrees);
    if (node.scale != glm::vec3(1.0f))
        pose["scale"] = vectorJson(node.scale);
    return pose;
}

// The live counterpart of poseJson and of the tag and active fields in nodeJson; position and
// scale are set even at their defaults.
void place(SceneObject& object, const LevelNode& node) {
    if (node.tag != "Untagged")
        object.tag = node.tag;
    object.pose.setLocalPosition(node.position);
    if (node.rotationDegrees != glm::vec3(0.0f))
        object.pose.setLocalEulerDegrees(node.rotationDegrees);
    object.pose.setLocalScale(node.scale);
    if (!node.active)
        object.setActive(false);
}

} // namespace

// The fixed nodes take 8 objects and each character 2; props fill the rest exactly. For 100
// objects, 5 characters make 10, leaving 82: 16 full props of five and a last one of two. An
// objectCount below 8 still gives 8 objects.
LevelBlueprint LevelBlueprint::generate(std::string rootName, int objectCount) {
    LevelBlueprint level;
    int root = level.add({.name = std::move(rootName)});
    level.add({.name = "Floor",
               .parent = root,
               .position = {0.0f, -1.0f, 0.0f},
               .scale = {12.0f, 0.2f, 12.0f},
               .look = MeshLook{"box", "floor", {0.8f, 0.78f, 0.72f, 1.0f}}});
    level.gunBackground_ = level.add({.name = "Gun Background",
                                      .parent = root,
                                      .position = {0.0f, 4.0f, 8.0f},
                                      .scale = {14.0f, 10.0f, 0.2f},
                                      .look = MeshLook{"box", "gunbg", {0.55f, 0.7f, 0.85f, 1.0f}}});
    level.cannonBackground_ = level.add({.name = "Cannon Background",
                                         .parent = root,
                                         .active = false,
                                         .position = {0.0f, -1.2f, 0.0f},
                                         .look = MeshLook{"plane", "cannonbg", {0.5f, 0.7f, 0.45f, 1.0f}}});
    level.add({.name = "Backdrop", .parent = level.cannonBackground_});
    int characters = level.add({.name = "Characters", .parent = root});
    int oldCharacters = level.add({.name = "Old Characters", .parent = characters});
    // Integer division: 59 objects give 2 characters, and fewer than 20 give none.
    for (int index = 0; index < objectCount / objectsPerCharacter; ++index)
        level.addCharacter(oldCharacters, index);
    int props = level.add({.name = "Props", .parent = root});
    // Re-reads the count on each pass, since a prop adds between one and five objects.
    for (int index = 0; level.objectCount() < objectCount; ++index)
        level.addProp(props, index, objectCount);
    return level;
}

// Characters stand in centred rows of five, 0.7 apart in x, with rows 1.5 apart in z. Index 7
// gives column 2 and row 1, so x = 0 and z = 1.5. The number in the name keeps siblings distinct,
// which the paths from pathOf rely on.
void LevelBlueprint::addCharacter(int parent, int index) {
    int body = add(
        {.name = "Character " + std::to_string(index + 1),
         .parent = parent,
         .position = {0.7f * static_cast<float>(index % 5 - 2), 0.0f, 1.5f * static_cast<float>(index / 5)},
         .rotationDegrees = {0.0f, 180.0f, 0.0f},
         .character = true,
         .look = MeshLook{"capsule", "skin", {0.85f, 0.3f, 0.25f, 1.0f}}});
    add({.name = "Head",
         .parent = body,
         .tag = "head",
         .position = {0.0f, 1.25f, 0.0f},
         .scale = {0.5f, 0.5f, 0.5f},
         .sphereCollider = true,
         .look = MeshLook{"sphere", "head", {0.95f, 0.78f, 0.62f, 1.0f}}});
}

// A prop of up to five objects: a body, a lid carrying a handle, and a base around an empty pivot.
// Every seventh prop starts hidden, as parts a level reveals later do.
void LevelBlueprint::addProp(int parent, int index, int objectLimit) {
    static const std::array<const char*, 3> bodyMeshes{"box", "sphere", "capsule"};
    // Nine props to a row, x from -4 to 4. Index 10 lands at x = -3, z = 3.5, turned by 370 % 360
    // = 10 degrees, with the sphere mesh.
    float spread = static_cast<float>(index % 9) - 4.0f;
    int body =
        add({.name = "Prop " + std::to_string(index + 1),
             .parent = parent,
             .active = index % 7 != 6,
             .position = {spread, 0.0f, 3.0f + 0.5f * static_cast<float>(index / 9)},
             .rotationDegrees = {0.0f, static_cast<float>((index * 37) % 360), 0.0f},
             .look = MeshLook{bodyMeshes[index % bodyMeshes.size()], "prop", {0.6f, 0.45f, 0.3f, 1.0f}}});
    // Each part checks the limit again, as the add before it may have reached it. A part's parent
    // is added first, so a prop cut short is still a connected tree.
    if (objectCount() < objectLimit) {
        int lid = add({.name = "Lid",
                       .parent = body,
                       .position = {0.0f, 0.5f, 0.0f},
                       .scale = {1.0f, 0.1f, 1.0f},
                       .look = MeshLook{"box", "wood", {0.5f, 0.35f, 0.2f, 1.0f}}});
        if (objectCount() < objectLimit)
            add({.name = "Handle",
                 .parent = lid,
                 .position = {0.0f, 1.0f, 0.0f},
                 .look = MeshLook{"capsule", "metal", {0.7f, 0.7f, 0.75f, 1.0f}}});
    }
    if (objectCount() < objectLimit) {
        int base = add({.name = "Base",
                        .parent = body,
                        .position = {0.0f, -0.5f, 0.0f},
                        .look = MeshLook{"box", "wood", {0.5f, 0.35f, 0.2f, 1.0f}}});
        if (objectCount() < objectLimit)
            add({.name = "Pivot", .parent = base});
    }
}

// Nodes store just their parent, so the child lists are built here once for the recursion. The
// loop starts at 1 because the root's parent of -1 can't index them; index order keeps siblings as
// they were added.
json LevelBlueprint::templateDocument() const {
    std::vector<std::vector<int>> children(nodes_.size());
    for (size_t index = 1; index < nodes_.size(); ++index)
        children[nodes_[index].parent].push_back(static_cast<int>(index));
    return {{"kind", "template"}, {"objects", json::array({nodeJson(0, children)})}};
}

json LevelBlueprint::nodeJson(int index, const std::vector<std::vector<int>>& children) const {
    const LevelNode& node = nodes_[index];
    json out = {{"name", node.name}};
    if (node.tag != "Untagged")
        out["tag"] = node.tag;
    if (!node.active)
        out["active"] = false;
    if (json pose = poseJson(node); !pose.empty())
        out["pose"] = pose;
    json components = json::array();
    if (index == 0)
        components.push_back(levelDataJson());
    if (node.character) {
        components.push_back({{"type", "characterscript"}, {"fields", {{"anim", reference(index)}}}});
        components.push_back({{"type", "AnimationController"},
                              {"fields", {{"controller", idleController}, {"state", idleState}}}});
    }
    if (node.look)
        components.push_back(
            {{"type", "MeshRenderer"},
             {"fields",
              {{"mesh", node.look->mesh},
               {"material", {{"name", node.look->material}, {"color", vectorJson(node.look->color)}}}}}});
    if (node.sphereCollider)
        components.push_back({{"type", "SphereCollider"}});
    if (!components.empty())
        out["components"] = components;
    json nested = json::array();
    for (int child : children[index])
        nested.push_back(nodeJson(child, children));
    if (!nested.empty())
        out["children"] = nested;
    return out;
}

// Both lists name the same characters, in node order. The paths and the lists need the complete
// set of nodes, so this runs after generate is done.
json LevelBlueprint::levelDataJson() const {
    json characters = json::array();
    for (size_t index = 0; index < nodes_.size(); ++index)
        if (nodes_[index].character)
            characters.push_back(reference(static_cast<int>(index)));
    return {{"type", "LevelData"},
            {"fields",
             {{"Ragdolls", characters},
              {"oldcharacterRagdoll", characters},
              {"gunbg", reference(gunBackground_)},
              {"cannonbg", reference(cannonBackground_)}}}};
}

json LevelBlueprint::reference(int index) const {
    return {{"object", pathOf(index)}};
}

// Climbs the parent links and puts each name in front, as in root/Characters/Old
// Characters/Character 1. The root's own name is included, and its parent of -1 ends the loop.
std::string LevelBlueprint::pathOf(int index) const {
    std::string path = nodes_[index].name;
    for (int up = nodes_[index].parent; up >= 0; up = nodes_[up].parent)
        path = nodes_[up].name + "/" + path;
    return path;
}

// What a hand-written level would do: make each object with its components and fields, and wire
// the level data once its characters and backgrounds exist.
SceneObject* LevelBlueprint::construct(engine::Host& world, SceneObject* parent) const {
    // Runs parallel to nodes_, so made[i] is the object of node i and a parent index finds its
    // object directly. That works because a parent precedes its children.
    std::vector<SceneObject*> made;
    made.reserve(nodes_.size());
    game::LevelData* levelData = nullptr;
    game::CharacterList characters;
    world.beginConstruction();
    for (const LevelNode& node : nodes_) {
        SceneObject& object = world.createObject(node.name, node.parent < 0 ? parent : made[node.parent]);
        place(object, node);
        if (made.empty())
            levelData = &addRegistered<game::LevelData>(object);
        if (node.character) {
            auto& script = addRegistered<game::characterscript>(object);
            auto& animation = addRegistered<engine::AnimationController>(object);
            animation.controller = idleController;
            animation.state = idleState;
            script.anim = &animation;
            characters.emplace_back(&script);
        }
        if (node.look) {
            auto& renderer = addRegistered<engine::MeshRenderer>(object);
            renderer.mesh = node.look->mesh;
            renderer.material = {node.look->material, node.look->color};
        }
        if (node.sphereCollider)
            addRegistered<engine::SphereCollider>(object);
        made.push_back(&object);
    }
    // Two separate lists with equal contents: the first copies characters, so the move has to come
    // second. Lists and backgrounds are wired before endConstruction, using the indices generate
    // recorded.
    levelData->Ragdolls = std::make_shared<game::CharacterList>(characters);
    levelData->oldcharacterRagdoll = std::make_shared<game::CharacterList>(std::move(characters));
    levelData->gunbg = made[gunBackground_];
    levelData->cannonbg = made[cannonBackground_];
    world.endConstruction({made.front()});
    return made.front();
}

// Returns the new node's index, which stays valid as the list grows, where a pointer to the node
// might not.
int LevelBlueprint::add(LevelNode node) {
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size()) - 1;
}

} // namespace bench_support
