/*
 * Describes a tree of objects once, as a flat list of nodes, and turns that list into either
 * data-file JSON or live objects. The two builders fill the list through add, whose returned index
 * serves later nodes as parent or target. For JSON the nesting is rebuilt from the parent indices
 * and references become name paths; for live objects the list is walked in order and references
 * are set as pointers in a second pass. Direct construction relies on parents standing before
 * their children, and the paths rely on siblings having different names.
 */
#include "support/SceneBlueprint.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "support/BenchProp.h"

namespace bench_support {
namespace {

using engine::SceneObject;
using nlohmann::json;

// Fifty counts the area node itself, which leaves 49 places: exactly seven props of seven nodes, a
// crate and its six parts. If the two numbers stop fitting like that, the last prop of an area
// comes out short.
constexpr int objectsPerArea = 50;
constexpr int objectsPerProp = 7;

// Floats widen exactly to the double that json stores, so narrowing the number again gives back
// the same float.
json vectorJson(glm::vec2 v) {
    return json::array({v.x, v.y});
}
json vectorJson(glm::vec3 v) {
    return json::array({v.x, v.y, v.z});
}
json vectorJson(glm::vec4 v) {
    return json::array({v.x, v.y, v.z, v.w});
}

// The registered types, looked up once, so that direct construction pays no lookup per component.
struct Types {
    const engine::ComponentType* rect;
    const engine::ComponentType* text;
    const engine::ComponentType* image;
    const engine::ComponentType* prop;
};

const Types& types() {
    static const Types found = [] {
        // Must come before the lookups, because BenchProp is then found by name. The static runs
        // all of this on the first call only.
        BenchProp::registerTypes();
        const auto& registry = engine::TypeRegistry::instance();
        return Types{registry.find("UiRect"), registry.find("Text"), registry.find("Image"),
                     registry.find("BenchProp")};
    }();
    return found;
}

template <class T> T& addTo(SceneObject& object, const engine::ComponentType* type) {
    // The cast is unchecked, so `type` must be the registered entry for T.
    return static_cast<T&>(
        *object.addComponent(std::make_unique<T>(), type, engine::Component::ticksOf<T>()));
}

BlueprintNode part(int index, int parent, int levelSize) {
    // The six parts of a crate have consecutive indices, so the remainder by 7 never repeats among
    // siblings: crate 2 gets Part 3, 4, 5, 6, 0 and 1. Paths could not tell them apart otherwise.
    BlueprintNode node{.name = "Part " + std::to_string(index % objectsPerProp), .parent = parent};
    node.position = glm::vec3(index % 3, index % 5, 0.0f) * 0.25f;
    // Multiples of 25 fall on parts, such as 25 and 50 in the first area, so areas and crates stay
    // active.
    node.active = index % 25 != 0;
    switch (index % 3) {
    case 0:
        node.rect = RectSpec{{0.5f, 1.0f}, {0.0f, -40.0f}, {200.0f, 60.0f}};
        node.text = TextSpec{"Score " + std::to_string(index), 36.0f, {1.0f, 0.9f, 0.2f, 1.0f}};
        break;
    case 1:
        node.rect = RectSpec{{0.0f, 0.0f}, {20.0f, 20.0f}, {64.0f, 64.0f}};
        node.image = ImageSpec{{0.3f, 0.7f, 1.0f, 1.0f}, "star"};
        break;
    default:
        // The target may lie ahead of this node: in a level of 100, part 5 refers to 5 * 37 % 100
        // = 85. The modulo keeps it inside the level.
        node.prop = PropSpec{index % 4, 0.5f, false, "Hinge", {0.0f, 0.1f, 0.0f}, (index * 37) % levelSize};
        break;
    }
    return node;
}

} // namespace

SceneBlueprint SceneBlueprint::level(int objectCount) {
    SceneBlueprint blueprint;
    int root = blueprint.add({.name = "Bench Level"});
    int area = root;
    int prop = root;
    // Each pass adds exactly one node, so `index` is also that node's place in the list, which the
    // targets rely on. Area 0 is node 1, its first crate node 2 with parts 3 to 8, the next crate
    // node 9, and the second area node 51. The root is there even for a count of 0.
    for (int index = 1; index < objectCount; ++index) {
        int inArea = (index - 1) % objectsPerArea;
        if (inArea == 0) {
            // Integer division numbers the areas from 0: index 1 gives 0 and index 51 gives 1,
            // which puts Area 1 at x = 10.
            area =
                blueprint.add({.name = "Area " + std::to_string(index / objectsPerArea),
                               .parent = root,
                               .position = {10.0f * static_cast<float>(index / objectsPerArea), 0.0f, 0.0f}});
        } else if ((inArea - 1) % objectsPerProp == 0) {
            BlueprintNode node{.name = "Breakable Crate " + std::to_string(index), .parent = area};
            node.position = {static_cast<float>(inArea), 0.5f, 2.0f};
            node.rotationDegrees = {0.0f, static_cast<float>((index * 15) % 360), 0.0f};
            node.image = ImageSpec{{0.6f, 0.4f, 0.2f, 1.0f}, {}};
            // A crate refers back to its own area, so short upward references occur beside the
            // scattered ones of the parts.
            node.prop = PropSpec{3, 2.5f, true, "Crate " + std::to_string(index), {0.0f, 1.0f, 0.0f}, area};
            prop = blueprint.add(std::move(node));
        } else {
            blueprint.add(part(index, prop, objectCount));
        }
    }
    return blueprint;
}

// Camera, light and canvas keep the default parent of -1 and become three roots; the title and the
// button hang under the canvas.
SceneBlueprint SceneBlueprint::sceneFrame() {
    SceneBlueprint blueprint;
    blueprint.add(
        {.name = "Main Camera", .position = {0.0f, 3.2f, -9.0f}, .rotationDegrees = {12.0f, 0.0f, 0.0f}});
    blueprint.add({.name = "Directional Light", .rotationDegrees = {50.0f, -30.0f, 0.0f}});
    BlueprintNode canvas{.name = "Canvas"};
    canvas.rect = RectSpec{{0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 1920.0f}};
    int canvasIndex = blueprint.add(std::move(canvas));
    BlueprintNode title{.name = "Level Number", .parent = canvasIndex};
    title.rect = RectSpec{{0.5f, 1.0f}, {0.0f, -120.0f}, {600.0f, 100.0f}};
    title.text = TextSpec{"Level 1", 72.0f, {1.0f, 1.0f, 1.0f, 1.0f}};
    blueprint.add(std::move(title));
    BlueprintNode retry{.name = "Retry Button", .parent = canvasIndex};
    retry.rect = RectSpec{{1.0f, 1.0f}, {-80.0f, -80.0f}, {120.0f, 120.0f}};
    retry.image = ImageSpec{{1.0f, 1.0f, 1.0f, 1.0f}, "retry"};
    blueprint.add(std::move(retry));
    return blueprint;
}

json SceneBlueprint::objectNodes() const {
    // Collecting the children first spares nodeJson a scan of the whole list for each node. Going
    // up by index keeps siblings in the order they were added.
    std::vector<std::vector<int>> children(nodes_.size());
    json roots = json::array();
    for (size_t index = 0; index < nodes_.size(); ++index)
        if (nodes_[index].parent >= 0)
            children[nodes_[index].parent].push_back(static_cast<int>(index));
    for (size_t index = 0; index < nodes_.size(); ++index)
        if (nodes_[index].parent < 0)
            roots.push_back(nodeJson(static_cast<int>(index), children));
    return roots;
}

json SceneBlueprint::nodeJson(int index, const std::vector<std::vector<int>>& children) const {
    const BlueprintNode& node = nodes_[index];
    json out = {{"name", node.name}};
    if (!node.active)
        out["active"] = false;
    out["pose"] = {{"position", vectorJson(node.position)},
                   {"rotation", vectorJson(node.rotationDegrees)},
                   {"scale", vectorJson(node.scale)}};
    // An explicit array, as for `nested` below: a default json is null, and a node without
    // components would be written as null instead of an empty list. The components follow the
    // order in which construct adds them.
    json components = json::array();
    if (node.rect)
        components.push_back({{"type", "UiRect"},
                              {"fields",
                               {{"anchor", vectorJson(node.rect->anchor)},
                                {"anchoredPosition", vectorJson(node.rect->anchoredPosition)},
                                {"size", vectorJson(node.rect->size)}}}});
    if (node.text)
        components.push_back({{"type", "Text"},
                              {"fields",
                               {{"text", node.text->text},
                                {"fontSize", node.text->fontSize},
                                {"color", vectorJson(node.text->color)}}}});
    if (node.image)
        components.push_back(
            {{"type", "Image"},
             {"fields", {{"color", vectorJson(node.image->color)}, {"icon", node.image->icon}}}});
    if (node.prop) {
        // Data files refer by path, not by index, and a prop without a target gets an explicit
        // null.
        json target = node.prop->target < 0 ? json(nullptr) : json{{"object", pathOf(node.prop->target)}};
        components.push_back({{"type", "BenchProp"},
                              {"fields",
                               {{"hits", node.prop->hits},
                                {"mass", node.prop->mass},
                                {"breakable", node.prop->breakable},
                                {"label", node.prop->label},
                                {"offset", vectorJson(node.prop->offset)},
                                {"target", target}}}});
    }
    out["components"] = components;
    json nested = json::array();
    for (int child : children[index])
        nested.push_back(nodeJson(child, children));
    out["children"] = nested;
    return out;
}

// Walks up to the root, putting each name in front. Part 5 of a level gives "Bench Level/Area
// 0/Breakable Crate 2/Part 5".
std::string SceneBlueprint::pathOf(int index) const {
    std::string path = nodes_[index].name;
    for (int up = nodes_[index].parent; up >= 0; up = nodes_[up].parent)
        path = nodes_[up].name + "/" + path;
    return path;
}

// What a hand-written builder would do: make each object, set its pose and components, and point
// the references at the objects once they all exist.
void SceneBlueprint::construct(engine::World& world, std::vector<SceneObject*>& roots) const {
    const Types& registered = types();
    // Runs parallel to nodes_, so made[i] is the object of node i. A parent index that is not
    // smaller than the child's own would read past its end.
    std::vector<SceneObject*> made;
    made.reserve(nodes_.size());
    std::vector<std::pair<BenchProp*, int>> targets;
    for (const BlueprintNode& node : nodes_) {
        SceneObject& object = world.createObject(node.name, node.parent < 0 ? nullptr : made[node.parent]);
        object.pose.localPosition = node.position;
        if (node.rotationDegrees != glm::vec3(0.0f))
            object.pose.setLocalEulerDegrees(node.rotationDegrees);
        object.pose.localScale = node.scale;
        if (!node.active)
            object.setActive(false);
        if (node.rect) {
            auto& rect = addTo<engine::UiRect>(object, registered.rect);
            rect.anchor = node.rect->anchor;
            rect.anchoredPosition = node.rect->anchoredPosition;
            rect.size = node.rect->size;
        }
        if (node.text) {
            auto& text = addTo<engine::Text>(object, registered.text);
            text.text = node.text->text;
            text.fontSize = node.text->fontSize;
            text.color = node.text->color;
        }
        if (node.image) {
            auto& image = addTo<engine::Image>(object, registered.image);
            image.color = node.image->color;
            image.icon = node.image->icon;
        }
        if (node.prop) {
            auto& prop = addTo<BenchProp>(object, registered.prop);
            prop.hits = node.prop->hits;
            prop.mass = node.prop->mass;
            prop.breakable = node.prop->breakable;
            prop.label = node.prop->label;
            prop.offset = node.prop->offset;
            // Only noted here, since the target may be a later node that has no object yet.
            targets.emplace_back(&prop, node.prop->target);
        }
        made.push_back(&object);
        if (node.parent < 0)
            roots.push_back(&object);
    }
    for (const auto& [prop, target] : targets)
        if (target >= 0)
            prop->target = made[target];
}

int SceneBlueprint::add(BlueprintNode node) {
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size()) - 1;
}

} // namespace bench_support
