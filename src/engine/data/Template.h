#pragma once

#include "engine/FieldCodec.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ComponentType;

// One decoded field value of a component definition. A nested template's values keep the slots
// they were decoded with, so each value carries the slot its references count from.
struct FieldSetting {
    const ComponentField* field = nullptr;
    std::shared_ptr<const FieldValue> value;
    int slotBase = 0;
};

// A component of an object definition: its registered type, whether it starts enabled, and the
// fields the data sets.
struct ComponentDefinition {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetting> fields;
};

// One scene object of a definition, with explicit defaults for what the data leaves out.
struct ObjectDefinition {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1; // slot of the parent object; -1 for a root
    glm::vec3 position{0.0f};
    glm::vec3 rotationDegrees{0.0f}; // Euler angles as Pose::setLocalEulerDegrees takes them
    glm::vec3 scale{1.0f};
    std::vector<ComponentDefinition> components;
};

// The parsed definition of one scene or template file: its objects in pre-order, each after its
// parent, with nested templates already expanded, so that an instance is made in one pass.
class Template {
public:
    enum class Kind { Scene, Template };

    Template(std::string name, Kind kind, std::vector<ObjectDefinition> objects);

    /// The file's name relative to the content root, without ".json".
    const std::string& name() const { return name_; }
    /// Whether the file is a scene (any number of roots) or a template (one root).
    Kind kind() const { return kind_; }
    /// Every object definition; a slot is an index into this list.
    const std::vector<ObjectDefinition>& objects() const { return objects_; }
    /// The number of components over all objects.
    size_t componentCount() const { return componentCount_; }

private:
    std::string name_;
    Kind kind_;
    std::vector<ObjectDefinition> objects_;
    size_t componentCount_ = 0;
};

} // namespace engine
