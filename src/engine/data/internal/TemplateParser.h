#pragma once

#include "engine/FieldCodec.h"
#include "engine/data/Template.h"
#include "engine/data/internal/DataValueJson.h"

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TemplateLibrary;

// Turns the document of one scene or template file into a Template. Nested templates are taken
// from the library and expanded in place; object properties are read first and component fields
// decoded afterwards, so that a reference may name any object of the file. Every problem is
// reported and parsing goes on where it can, so one pass names them all.
class TemplateParser final : public DecodeContext {
public:
    TemplateParser(TemplateLibrary& library, std::string name, Template::Kind kind);

    /// Parses the document; nullptr when any problem was reported.
    std::unique_ptr<Template> parse(const nlohmann::json& document);

    int objectSlot(std::string_view path) override;
    int countComponents(int slot, bool (*matches)(const Component&)) override;
    int countComponentsOfType(int slot, const ComponentType& type) override;
    TemplateRef templateRef(std::string_view name) override;
    void fail(std::string message) override;

private:
    // Fields of a component to decode once every object of the file is known.
    struct PendingFields {
        int slot;
        size_t component;
        const nlohmann::json* fields;
    };
    // Where the problem being reported lies.
    struct Place {
        std::string object;
        std::string component;
        std::string field;
    };

    void readNodes(const nlohmann::json& nodes, int parent);
    void readChildren(const nlohmann::json& node, int parent);
    void readNode(const nlohmann::json& node, int parent, size_t index);
    void readNestedNode(const nlohmann::json& node, int parent, size_t index);
    void readProperties(const nlohmann::json& node, ObjectDefinition& object);
    void readPose(const nlohmann::json& pose, ObjectDefinition& object);
    template <class V>
    void readProperty(const nlohmann::json& node, const char* key, V& target, std::string label = {});
    void readComponents(const nlohmann::json& components, int slot);
    void readOverrides(const nlohmann::json& overrides, int nestedRoot);
    void readOverride(const nlohmann::json& override, int slot);
    void readEnabledOverrides(const nlohmann::json& enabled, int slot);
    void readComponentOverrides(const nlohmann::json& components, int slot);
    std::optional<size_t> overriddenComponent(const ObjectDefinition& object, const std::string& key);
    static std::string componentLabel(const ObjectDefinition& object, size_t component,
                                      const ComponentType* type);
    void queueFields(const nlohmann::json* fields, int slot, size_t component);
    void decodeFields(const PendingFields& pending);
    static void setField(ComponentDefinition& component, FieldSetting setting);

    int addObject(ObjectDefinition object);
    int expand(const Template& nested, int parent);
    const Template* lookUpTemplate(std::string_view name);
    int resolvePath(std::string_view path, int from);
    void placeAt(std::string objectPath);
    std::string pathOf(int slot) const;
    std::string childPlace(int parent, const nlohmann::json& node, size_t index) const;
    void checkKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed);

    TemplateLibrary& library_;
    std::string name_;
    Template::Kind kind_;
    std::vector<ObjectDefinition> objects_;
    std::vector<int> roots_;
    std::vector<std::vector<int>> children_; // by slot
    std::vector<PendingFields> pending_;
    Place place_;
    bool failed_ = false;
    bool tooManyObjects_ = false;
};

} // namespace engine
