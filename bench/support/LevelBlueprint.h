#pragma once

#include "engine/Host.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bench_support {

// How an object is drawn: the mesh and material of its MeshRenderer.
struct MeshLook {
    std::string mesh;
    std::string material;
    glm::vec4 color{1.0f};
};

// One object of a level; `parent` is the index of an earlier node, -1 for the level's root.
struct LevelNode {
    std::string name;
    int parent = -1;
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotationDegrees{0.0f};
    glm::vec3 scale{1.0f};
    bool character = false;      // carries a characterscript and its AnimationController
    bool sphereCollider = false; // carries a SphereCollider of the default radius
    std::optional<MeshLook> look{};
};

// A level template as the game's levels are made: a root with LevelData listing the characters
// and wiring the gun and cannon backgrounds, a floor, characters with heads, and props of nested
// parts. Described once, so that the same objects can be written as a level file and built
// directly in code, and the two compared.
class LevelBlueprint {
public:
    /// A level of `objectCount` objects under a root called `rootName`.
    static LevelBlueprint generate(std::string rootName, int objectCount);

    /// The number of objects.
    int objectCount() const { return static_cast<int>(nodes_.size()); }
    /// The level as a template file.
    nlohmann::json templateDocument() const;
    /// Creates the level under `parent` directly in code, in a construction of its own as an
    /// instantiation does; returns its root.
    engine::SceneObject* construct(engine::Host& world, engine::SceneObject* parent) const;

private:
    int add(LevelNode node);
    void addCharacter(int parent, int index);
    void addProp(int parent, int index, int objectLimit);
    nlohmann::json nodeJson(int index, const std::vector<std::vector<int>>& children) const;
    nlohmann::json levelDataJson() const;
    nlohmann::json reference(int index) const;
    std::string pathOf(int index) const;

    std::vector<LevelNode> nodes_;
    int gunBackground_ = -1;
    int cannonBackground_ = -1;
};

} // namespace bench_support
