/*
 * Turns the JSON of one scene or template into a flat list of objects, each after its parent,
 * where a slot is an index. parse() works in two passes: the first reads nodes recursively, copies
 * nested templates in, applies overrides and queues component fields; the second decodes those
 * fields, when all objects have their slots and final names. Codecs get the parser as their
 * context and can ask it for slots, component counts and template references. Problems go through
 * fail(), which names the spot from place_ and lets reading go on, but one is enough for parse()
 * to return nullptr.
 */
#include "engine/data/internal/TemplateParser.h"

#include "engine/TypeRegistry.h"
#include "engine/data/TemplateLibrary.h"

#include <algorithm>

namespace engine {
namespace {

using nlohmann::json;

// Gives nullptr for an absent key; a key set to null is present and yields a pointer to that null
// value.
const json* member(const json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

TemplateParser::TemplateParser(TemplateLibrary& library, std::string name, Template::Kind kind)
    : library_(library), name_(std::move(name)), kind_(kind) {}

std::unique_ptr<Template> TemplateParser::parse(const json& document) {
    checkKeys(document, {"kind", "objects"});
    const json* objects = member(document, "objects");
    if (!objects || !objects->is_array()) {
        fail("expected \"objects\": an array of object nodes");
        return nullptr;
    }
    // Reading goes on after this, so the file's other problems show up in the same run.
    if (kind_ == Template::Kind::Template && objects->size() != 1)
        fail("a template has exactly one root object, not " + std::to_string(objects->size()));
    readNodes(*objects, -1);
    // Fields wait until here because a reference may name an object that stands later in the file,
    // or one that an override renames.
    for (const PendingFields& pending : pending_)
        decodeFields(pending);
    if (failed_)
        return nullptr;
    return std::make_unique<Template>(name_, kind_, std::move(objects_));
}

// ---- DecodeContext ----------------------------------------------------------------------------

int TemplateParser::objectSlot(std::string_view path) {
    // Paths in fields start at this file's roots, with the objects of nested templates included
    // under their final names; -1, after a report, when no single object matches.
    return resolvePath(path, -1);
}

int TemplateParser::countComponents(int slot, bool (*matches)(const Component&)) {
    const auto& components = objects_[slot].components;
    // A definition holds types and values but no instances, so each type's prototype is tested in
    // place of a component.
    return static_cast<int>(
        std::count_if(components.begin(), components.end(),
                      [&](const ComponentDefinition& c) { return matches(c.type->prototype()); }));
}

int TemplateParser::countComponentsOfType(int slot, const ComponentType& type) {
    const auto& components = objects_[slot].components;
    return static_cast<int>(std::count_if(components.begin(), components.end(),
                                          [&](const ComponentDefinition& c) { return c.type == &type; }));
}

TemplateRef TemplateParser::templateRef(std::string_view name) {
    // When checking at once, the template is parsed now and lookUpTemplate() reports what is
    // wrong; otherwise only the file's existence is tested, and the failure is reported here.
    if (library_.checksReferencesAtOnce() ? !lookUpTemplate(name) : !library_.exists(name)) {
        if (!library_.checksReferencesAtOnce())
            fail("no data file \"" + std::string(name) + "\"");
        return {};
    }
    return library_.reference(name);
}

void TemplateParser::fail(std::string message) {
    failed_ = true;
    std::string line = TemplateLibrary::fileLabel(name_);
    // Empty parts are left out: object "Door/Handle" and field "pose" in file "house" give
    // "house.json: Door/Handle: pose: " and the message.
    for (const std::string* part : {&place_.object, &place_.component, &place_.field})
        if (!part->empty())
            line += ": " + *part;
    library_.report(line + ": " + message);
}

// ---- object nodes -----------------------------------------------------------------------------

void TemplateParser::readNodes(const json& nodes, int parent) {
    for (size_t index = 0; index < nodes.size(); ++index) {
        const json& node = nodes[index];
        if (!node.is_object()) {
            placeAt(childPlace(parent, node, index));
            fail("expected an object node");
        } else if (node.contains("template")) {
            readNestedNode(node, parent, index);
        } else {
            readNode(node, parent, index);
        }
    }
}

void TemplateParser::readChildren(const json& node, int parent) {
    const json* children = member(node, "children");
    if (!children)
        return;
    if (children->is_array())
        readNodes(*children, parent);
    else
        fail("children: expected an array of object nodes");
}

void TemplateParser::readNode(const json& node, int parent, size_t index) {
    // The node has no slot yet, so its place comes from the parent's path and its own name or
    // index.
    placeAt(childPlace(parent, node, index));
    checkKeys(node, {"name", "tag", "layer", "active", "pose", "components", "children"});
    const json* name = member(node, "name");
    // Without a name the node is dropped together with its components and children.
    if (!name || !name->is_string()) {
        fail("expected a \"name\" text");
        return;
    }
    ObjectDefinition object;
    object.parent = parent;
    readProperties(node, object);
    // The object is added before its children are read, which need its slot as parent and must
    // follow it in the list.
    int slot = addObject(std::move(object));
    if (const json* components = member(node, "components"))
        readComponents(*components, slot);
    readChildren(node, slot);
}

// The nested template's objects are copied in; this node may then rename and move its root,
// override properties and fields below it, and add components and children to its root.
void TemplateParser::readNestedNode(const json& node, int parent, size_t index) {
    placeAt(childPlace(parent, node, index));
    checkKeys(node,
              {"template", "name", "tag", "layer", "active", "pose", "overrides", "components", "children"});
    const json& name = *member(node, "template");
    if (!name.is_string()) {
        fail("template: expected a template name");
        return;
    }
    const Template* nested = lookUpTemplate(name.get<std::string>());
    if (!nested)
        return;
    if (tooManyObjects_)
        return; // said once
    // Tested before anything is copied, since small files multiply fast: a template used twice by
    // the next, fifteen levels up, makes over 32,768 objects.
    if (objects_.size() + nested->objects().size() > TemplateLibrary::maxObjects) {
        tooManyObjects_ = true;
        fail("template \"" + nested->name() + "\" would make more than " +
             std::to_string(TemplateLibrary::maxObjects) + " objects");
        return;
    }
    int root = expand(*nested, parent);
    readProperties(node, objects_[root]);
    // The node may just have renamed the root, and later problems should use the new name.
    placeAt(pathOf(root));
    if (const json* overrides = member(node, "overrides"))
        readOverrides(*overrides, root);
    placeAt(pathOf(root));
    if (const json* components = member(node, "components"))
        readComponents(*components, root);
    // Children added here take slots after the whole copy, so the nested slots stay together.
    readChildren(node, root);
}

// Serves plain nodes, nested roots and overrides alike: a key that is absent leaves the value as
// it was, be it a default or the nested template's.
void TemplateParser::readProperties(const json& node, ObjectDefinition& object) {
    readProperty(node, "name", object.name);
    readProperty(node, "tag", object.tag);
    readProperty(node, "layer", object.layer);
    readProperty(node, "active", object.active);
    if (const json* pose = member(node, "pose"))
        readPose(*pose, object);
}

// Only the parts given are set, so a nested template's root keeps what its instance leaves out.
void TemplateParser::readPose(const json& pose, ObjectDefinition& object) {
    place_.field = "pose";
    if (!pose.is_object()) {
        fail("expected {\"position\", \"rotation\", \"scale\"}");
        place_.field.clear();
        return;
    }
    checkKeys(pose, {"position", "rotation", "scale"});
    place_.field.clear();
    readProperty(pose, "position", object.position, "pose.position");
    readProperty(pose, "rotation", object.rotationDegrees, "pose.rotation");
    readProperty(pose, "scale", object.scale, "pose.scale");
}

template <class V>
void TemplateParser::readProperty(const json& node, const char* key, V& target, std::string label) {
    const json* data = member(node, key);
    if (!data)
        return;
    // The label is only for problem lines; it defaults to the key, and reads "pose.position" where
    // the bare key would not say enough.
    place_.field = label.empty() ? key : std::move(label);
    // The codec reports through this parser, so place_.field has to be set before the call. On
    // failure the target keeps its value.
    if (auto value = FieldCodec<V>::decode(dataValue(*data), *this))
        target = std::move(*value);
    place_.field.clear();
}

void TemplateParser::readComponents(const json& components, int slot) {
    if (!components.is_array()) {
        fail("components: expected an array");
        return;
    }
    for (const json& entry : components) {
        place_.component.clear();
        const json* type = entry.is_object() ? member(entry, "type") : nullptr;
        if (!type || !type->is_string()) {
            fail("expected a component {\"type\": name, \"fields\": {...}}");
            continue;
        }
        std::string typeName = type->get<std::string>();
        const ComponentType* registered = TypeRegistry::instance().find(typeName);
        if (!registered) {
            fail("unknown component type \"" + typeName + "\"");
            continue;
        }
        ComponentDefinition component{registered, true, {}};
        // The component is not in the list yet, so the list's size is the index it will get; a
        // second BoxCollider is labelled "BoxCollider[1]".
        place_.component = componentLabel(objects_[slot], objects_[slot].components.size(), registered);
        checkKeys(entry, {"type", "enabled", "fields"});
        readProperty(entry, "enabled", component.enabled);
        objects_[slot].components.push_back(std::move(component));
        // Queued by slot and index, not by pointer, because both vectors still grow and may move
        // their elements.
        queueFields(member(entry, "fields"), slot, objects_[slot].components.size() - 1);
    }
    place_.component.clear();
}

// Every path is resolved before any override renames an object, so paths name the nested
// template's own objects as that template names them.
void TemplateParser::readOverrides(const json& overrides, int nestedRoot) {
    if (!overrides.is_object()) {
        fail("overrides: expected an object keyed by paths");
        return;
    }
    // Since nothing is applied yet, children added by one override cannot be named by the path of
    // another.
    std::vector<std::pair<int, const json*>> targets;
    // resolvePath() reports a path that fails; its override is skipped and the others still apply.
    for (auto entry = overrides.begin(); entry != overrides.end(); ++entry)
        if (int slot = resolvePath(entry.key(), nestedRoot); slot >= 0)
            targets.emplace_back(slot, &entry.value());
    for (const auto& [slot, override] : targets)
        readOverride(*override, slot);
}

void TemplateParser::readOverride(const json& override, int slot) {
    placeAt(pathOf(slot));
    if (!override.is_object()) {
        fail("expected an override object");
        return;
    }
    checkKeys(override, {"active", "name", "tag", "layer", "pose", "enabled", "components", "children"});
    readProperties(override, objects_[slot]);
    if (const json* enabled = member(override, "enabled"))
        readEnabledOverrides(*enabled, slot);
    if (const json* components = member(override, "components"))
        readComponentOverrides(*components, slot);
    // The override may have renamed the object, so its path is built again before its children are
    // read.
    placeAt(pathOf(slot));
    readChildren(override, slot);
}

void TemplateParser::readComponentOverrides(const json& components, int slot) {
    if (!components.is_object()) {
        fail("components: expected an object keyed by component type");
        return;
    }
    for (auto entry = components.begin(); entry != components.end(); ++entry) {
        place_.component = entry.key();
        // The value is the fields object itself, with no "fields" key around it. Once decoded, its
        // values replace the nested template's field by field in setField().
        if (std::optional<size_t> component = overriddenComponent(objects_[slot], entry.key()))
            queueFields(&entry.value(), slot, *component);
    }
    place_.component.clear();
}

// {"BoxCollider": false, "CharacterJoint[1]": true}: which of the object's components start enabled.
void TemplateParser::readEnabledOverrides(const json& enabled, int slot) {
    if (!enabled.is_object()) {
        fail("enabled: expected an object keyed by component type");
        return;
    }
    ObjectDefinition& object = objects_[slot];
    for (auto entry = enabled.begin(); entry != enabled.end(); ++entry) {
        place_.component = entry.key();
        if (std::optional<size_t> component = overriddenComponent(object, entry.key()))
            readProperty(enabled, entry.key().c_str(), object.components[*component].enabled, "enabled");
    }
    place_.component.clear();
}

// "Type" is the first component of that type on the object, "Type[1]" the second, and so on.
std::optional<size_t> TemplateParser::overriddenComponent(const ObjectDefinition& object,
                                                          const std::string& key) {
    std::string typeName = key;
    int index = 0;
    // For "CharacterJoint[1]" `open` is 14 and the size 17, which leaves 17 - 14 - 2 = 1 digit. A
    // key without brackets keeps index 0.
    if (size_t open = key.find('['); open != std::string::npos && key.back() == ']') {
        typeName = key.substr(0, open);
        std::string digits = key.substr(open + 1, key.size() - open - 2);
        // At most six digits, so std::stoi cannot overflow; the digit test also shuts out signs
        // and spaces.
        bool isNumber =
            !digits.empty() && digits.size() < 7 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!isNumber) {
            fail("expected a component type, or a type and an index such as \"" + typeName + "[1]\"");
            return std::nullopt;
        }
        index = std::stoi(digits);
    }
    int seen = 0;
    // `seen` rises only on a name match: for index 1 the first match compares 0 and the second 1,
    // which is returned. If the loop runs out, `seen` is the number of that type.
    for (size_t component = 0; component < object.components.size(); ++component)
        if (object.components[component].type->name() == typeName && seen++ == index)
            return component;
    if (seen == 0)
        fail("the object has no component of this type to override");
    else
        fail("the object has no " + typeName + " at index " + std::to_string(index) +
             " to override (it has " + std::to_string(seen) + ")");
    return std::nullopt;
}

// The type's name, and for any but the first of its type on the object, the index in brackets.
std::string TemplateParser::componentLabel(const ObjectDefinition& object, size_t component,
                                           const ComponentType* type) {
    long earlier =
        std::count_if(object.components.begin(), object.components.begin() + static_cast<long>(component),
                      [&](const ComponentDefinition& c) { return c.type == type; });
    return earlier == 0 ? type->name() : type->name() + "[" + std::to_string(earlier) + "]";
}

void TemplateParser::queueFields(const json* fields, int slot, size_t component) {
    if (!fields)
        return;
    if (fields->is_object())
        pending_.push_back({slot, component, fields});
    else
        fail("fields: expected an object keyed by field name");
}

void TemplateParser::decodeFields(const PendingFields& pending) {
    // Decoding adds no objects or components, so the reference lasts through the loop.
    ComponentDefinition& component = objects_[pending.slot].components[pending.component];
    place_ = {
        pathOf(pending.slot), componentLabel(objects_[pending.slot], pending.component, component.type), {}};
    for (auto entry = pending.fields->begin(); entry != pending.fields->end(); ++entry) {
        place_.field = entry.key();
        const ComponentField* field = component.type->field(entry.key());
        if (!field) {
            fail("unknown field");
            continue;
        }
        std::unique_ptr<FieldValue> value = field->decode(dataValue(entry.value()), *this);
        if (!value) {
            failed_ = true; // the codec has said why
            continue;
        }
        // Slot base 0: references were resolved in this file's own slots.
        setField(component, {field, std::move(value), 0});
    }
}

void TemplateParser::setField(ComponentDefinition& component, FieldSetting setting) {
    // A later value replaces an earlier one whole, slot base included: a nested value may count
    // from slot 10, while the one overriding it counts from 0.
    for (FieldSetting& existing : component.fields)
        if (existing.field == setting.field) {
            existing = std::move(setting);
            return;
        }
    component.fields.push_back(std::move(setting));
}

// ---- slots and paths --------------------------------------------------------------------------

int TemplateParser::addObject(ObjectDefinition object) {
    int slot = static_cast<int>(objects_.size());
    (object.parent < 0 ? roots_ : children_[object.parent]).push_back(slot);
    objects_.push_back(std::move(object));
    // children_ runs parallel to objects_, one list per slot, even for objects with no children,
    // because resolvePath() indexes it by slot.
    children_.emplace_back();
    return slot;
}

// The nested objects follow each other as they do in their own file, so their values keep their
// references and only count them from the slot where the copy starts.
int TemplateParser::expand(const Template& nested, int parent) {
    int offset = static_cast<int>(objects_.size());
    for (const ObjectDefinition& source : nested.objects()) {
        ObjectDefinition copy = source;
        // With 5 objects already present, the nested root gets `parent`, and an object whose
        // parent was 2 gets 2 + 5 = 7.
        copy.parent = source.parent < 0 ? parent : source.parent + offset;
        // The offset is added, not set, for copies of copies: a value with base 3 in the nested
        // template, copied in at 10, counts from 13.
        for (ComponentDefinition& component : copy.components)
            for (FieldSetting& setting : component.fields)
                setting.slotBase += offset;
        addObject(std::move(copy));
    }
    return offset;
}

const Template* TemplateParser::lookUpTemplate(std::string_view name) {
    std::string quoted = "\"" + std::string(name) + "\"";
    // Caught here before get() would do so, so that the problem names the place of use and the
    // whole chain.
    if (library_.parsing(name)) {
        std::string chain;
        for (const std::string& outer : library_.parsingChain())
            chain += outer + " -> ";
        fail("template " + quoted + " is used inside itself: " + chain + std::string(name));
        return nullptr;
    }
    if (!library_.exists(name)) {
        fail("no data file " + quoted);
        return nullptr;
    }
    // get() reports the file's own problems when it first parses it; the line below adds where it
    // is used, for each use.
    const Template* found = library_.get(name);
    if (!found) {
        fail("template " + quoted + " could not be read");
        return nullptr;
    }
    if (found->kind() != Template::Kind::Template) {
        fail(quoted + " is a scene, not a template");
        return nullptr;
    }
    return found;
}

// `from` < 0: the path starts at the file's root objects; otherwise below `from`, and the empty
// path is `from` itself.
int TemplateParser::resolvePath(std::string_view path, int from) {
    if (from >= 0 && path.empty())
        return from;
    int slot = from;
    for (size_t start = 0;;) {
        // For "Arm/Hand" the first round takes "Arm" with `end` at 3 and goes on from 4; the
        // second finds no slash, takes "Hand" and returns.
        size_t end = path.find('/', start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
        int found = -1;
        for (int candidate : slot < 0 ? roots_ : children_[slot]) {
            if (objects_[candidate].name != segment)
                continue;
            if (found >= 0) {
                fail("the path \"" + std::string(path) +
                     "\" is ambiguous: more than one object is called \"" + std::string(segment) + "\"");
                return -1;
            }
            found = candidate;
        }
        if (found < 0) {
            fail("no object at path \"" + std::string(path) + "\"");
            return -1;
        }
        slot = found;
        if (end == std::string_view::npos)
            return slot;
        start = end + 1;
    }
}

void TemplateParser::placeAt(std::string objectPath) {
    place_ = {std::move(objectPath), {}, {}};
}

// Names are gathered leaf first and joined once, so a path costs its length, not its depth squared.
std::string TemplateParser::pathOf(int slot) const {
    std::vector<const std::string*> names;
    size_t length = 0;
    // Ends at a root, whose parent is -1; a negative slot gives an empty path.
    for (int at = slot; at >= 0; at = objects_[at].parent) {
        names.push_back(&objects_[at].name);
        length += objects_[at].name.size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (name != names.rbegin())
            path += '/';
        path += **name;
    }
    return path;
}

std::string TemplateParser::childPlace(int parent, const json& node, size_t index) const {
    const json* name = node.is_object() ? member(node, "name") : nullptr;
    // A node that uses a template may have no name of its own: the third node under "Level" is
    // then placed at "Level/[2]".
    std::string own =
        name && name->is_string() ? name->get<std::string>() : "[" + std::to_string(index) + "]";
    return parent < 0 ? own : pathOf(parent) + "/" + own;
}

void TemplateParser::checkKeys(const json& object, std::initializer_list<std::string_view> allowed) {
    // Unknown keys are reported one by one under the current place_, so callers set that first; a
    // misspelt key fails the file instead of being ignored.
    for (auto entry = object.begin(); entry != object.end(); ++entry)
        if (std::find(allowed.begin(), allowed.end(), entry.key()) == allowed.end())
            fail("unknown key \"" + entry.key() + "\"");
}

} // namespace engine
