/*
 * Looks up component types by name or C++ class, and their fields and methods by name. A type
 * enters through insert, and its builder then adds fields and methods through the returned
 * pointer. A lookup that finds nothing gives nullptr, which callers must expect.
 */
#include "engine/TypeRegistry.h"

namespace engine {

ComponentType::ComponentType(std::string name, std::type_index cppType,
                             std::function<std::unique_ptr<Component>()> factory, unsigned ticks, Reset reset)
    : name_(std::move(name)), cppType_(cppType), factory_(std::move(factory)), ticks_(ticks), reset_(reset) {}

// Made once, whichever thread parses first.
const Component& ComponentType::prototype() const {
    // Threads that arrive during the first call wait here until the prototype is stored.
    std::call_once(prototypeMade_, [this] { prototype_ = create(); });
    return *prototype_;
}

const ComponentField* ComponentType::field(std::string_view name) const {
    // Searched in registration order, so the first of two equal names wins.
    for (const auto& field : fields_)
        if (field->name() == name)
            return field.get();
    return nullptr;
}

const ComponentMethod* ComponentType::method(std::string_view name) const {
    for (const auto& method : methods_)
        if (method.name == name)
            return &method;
    return nullptr;
}

std::vector<std::string> ComponentType::fieldNames() const {
    std::vector<std::string> names;
    for (const auto& field : fields_)
        names.push_back(field->name());
    return names;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    // The map's std::less<> compares a string_view directly, so no temporary string is built.
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

const ComponentType* TypeRegistry::find(std::type_index cppType) const {
    auto found = byCppType_.find(cppType);
    return found == byCppType_.end() ? nullptr : found->second;
}

void TypeRegistry::addProcessReset(void (*reset)()) {
    resets_.push_back(reset);
}

void TypeRegistry::resetProcessState() const {
    for (void (*reset)() : resets_)
        reset();
}

ComponentType* TypeRegistry::insert(std::unique_ptr<ComponentType> type) {
    // Taken before the move below empties `type`: byName_ owns the type, while byCppType_ holds
    // this plain pointer.
    ComponentType* raw = type.get();
    byCppType_.emplace(raw->cppType(), raw);
    byName_.emplace(raw->name(), std::move(type));
    return raw;
}

} // namespace engine
