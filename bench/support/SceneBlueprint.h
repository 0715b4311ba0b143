#pragma once

#include "engine/World.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bench_support {

struct RectSpec {
    glm::vec2 anchor{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 size{100.0f};
};
struct TextSpec {
    std::string text;
    float fontSize = 48.0f;
    glm::vec4 color{1.0f};
};
struct ImageSpec {
    glm::vec4 color{1.0f};
    std::string icon;
};
struct PropSpec {
    int hits = 0;
    float mass = 1.0f;
    bool breakable = false;
    std::string label;
    glm::vec3 offset{0.0f};
    int target = -1; // index of the node it refers to; -1: none
};

// One object of a blueprint; `parent` is the index of an earlier node, -1 for a root.
struct BlueprintNode {
    std::string name;
    int parent = -1;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotationDegrees{0.0f};
    glm::vec3 scale{1.0f};
    std::optional<RectSpec> rect{};
    std::optional<TextSpec> text{};
    std::optional<ImageSpec> image{};
    std::optional<PropSpec> prop{};
};

// Objects described once, so that the same objects can be written as a data file and built
// directly in code, and the two compared.
class SceneBlueprint {
public:
    /// A level of `objectCount` objects under one root: areas of props of parts, carrying UI
    /// rectangles, texts, images and props whose references point across the level.
    static SceneBlueprint level(int objectCount);
    /// What a scene keeps beside its level: a camera, a light and a small canvas.
    static SceneBlueprint sceneFrame();

    /// The nodes in pre-order.
    const std::vector<BlueprintNode>& nodes() const { return nodes_; }
    /// The root object nodes of a data file holding these objects.
    nlohmann::json objectNodes() const;
    /// Creates the objects directly in code, appending the roots; call inside a construction.
    void construct(engine::World& world, std::vector<engine::SceneObject*>& roots) const;

private:
    int add(BlueprintNode node);
    nlohmann::json nodeJson(int index, const std::vector<std::vector<int>>& children) const;
    std::string pathOf(int index) const;

    std::vector<BlueprintNode> nodes_;
};

} // namespace bench_support
