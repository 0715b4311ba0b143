#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// A method that timed calls, buttons and animation events may name: no argument or one integer.
struct ComponentMethod {
    std::string name;
    bool takesArgument = false;
    std::function<void(Component&, int)> call;
};

// A component type known by name: how to make one, its fields and its named methods.
class ComponentType {
public:
    using Reset = void (*)(Component& target, const Component& prototype);

    ComponentType(std::string name, std::type_index cppType,
                  std::function<std::unique_ptr<Component>()> factory, unsigned ticks, Reset reset = nullptr);

    const std::string& name() const { return name_; }
    std::type_index cppType() const { return cppType_; }
    unsigned ticks() const { return ticks_; }
    /// Makes a new component of this type, not yet attached.
    std::unique_ptr<Component> create() const { return factory_(); }
    /// A component of this type kept for type tests; never attached to an object.
    const Component& prototype() const;
    /// Whether a component of this type can be given a new one's values (resetValues).
    bool resettable() const { return reset_ != nullptr; }
    /// Gives `component` the values of a new component of this type, as if it had just been made;
    /// its object and callback state stay. Only for a resettable type.
    void resetValues(Component& component) const { reset_(component, prototype()); }
    /// The field called `name`, or nullptr.
    const ComponentField* field(std::string_view name) const;
    /// The method called `name`, or nullptr.
    const ComponentMethod* method(std::string_view name) const;
    /// Every field name, in registration order.
    std::vector<std::string> fieldNames() const;

    void addField(std::unique_ptr<ComponentField> field) { fields_.push_back(std::move(field)); }
    void addMethod(ComponentMethod method) { methods_.push_back(std::move(method)); }

private:
    std::string name_;
    std::type_index cppType_;
    std::function<std::unique_ptr<Component>()> factory_;
    unsigned ticks_;
    Reset reset_;
    std::vector<std::unique_ptr<ComponentField>> fields_;
    std::vector<ComponentMethod> methods_;
    mutable std::unique_ptr<Component> prototype_;
    mutable std::once_flag prototypeMade_;
};

template <class T> class TypeBuilder;

/// Registers the member `member` of the type being built as the editor-set field of the same name:
/// `registry.add<Text>("Text").ENGINE_FIELD(text).ENGINE_FIELD(fontSize)`.
#define ENGINE_FIELD(member)                                                                                 \
    field(                                                                                                   \
        #member, [](auto& self) -> auto& { return self.member; })
/// Registers the private member `name_` of the type being built as the editor-set field `name`, for
/// a field whose changes go through a setter: `.ENGINE_MEMBER_FIELD(mass)` reads into `mass_`.
#define ENGINE_MEMBER_FIELD(name)                                                                            \
    field(                                                                                                   \
        #name, [](auto& self) -> auto& { return self.name##_; })

// Every component type the data files may name.
class TypeRegistry {
public:
    /// The registry of the program.
    static TypeRegistry& instance();

    /// Registers T under `name` and returns a builder for its fields and methods.
    template <class T> TypeBuilder<T> add(std::string name);
    /// The type registered as `name`, or nullptr.
    const ComponentType* find(std::string_view name) const;
    /// The type registered for the C++ class `cppType`, or nullptr.
    const ComponentType* find(std::type_index cppType) const;

    /// Adds a hook that puts one type's process-wide state (its static fields) back to how the
    /// program starts; kept beside the statics it resets.
    void addProcessReset(void (*reset)());
    /// Runs every reset hook, so that a test or benchmark starts from the program's initial state.
    void resetProcessState() const;

private:
    ComponentType* insert(std::unique_ptr<ComponentType> type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byCppType_;
    std::vector<void (*)()> resets_;
};

// Declares the fields and methods of one registered type.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// An editor-set field called `name`, stored in the member that `access` yields; written by
    /// ENGINE_FIELD, which spells the member once.
    template <class Access> TypeBuilder& field(std::string name, Access access) {
        using V = std::remove_reference_t<std::invoke_result_t<Access, T&>>;
        type_.addField(std::make_unique<MemberField<T, V, Access>>(std::move(name), access));
        return *this;
    }
    /// Has the registry run `reset` whenever process-wide state is reset (see resetProcessState).
    TypeBuilder& processReset(void (*reset)()) {
        TypeRegistry::instance().addProcessReset(reset);
        return *this;
    }
    /// A method without arguments.
    TypeBuilder& method(std::string name, void (T::*function)()) {
        type_.addMethod(
            {std::move(name), false, [function](Component& c, int) { (static_cast<T&>(c).*function)(); }});
        return *this;
    }
    /// A method with one integer argument.
    TypeBuilder& method(std::string name, void (T::*function)(int)) {
        type_.addMethod({std::move(name), true, [function](Component& c, int argument) {
                             (static_cast<T&>(c).*function)(argument);
                         }});
        return *this;
    }

private:
    ComponentType& type_;
};

template <class T> TypeBuilder<T> TypeRegistry::add(std::string name) {
    assert(!byName_.contains(name) && "component type registered twice");
    ComponentType::Reset reset = nullptr;
    if constexpr (std::is_copy_assignable_v<T>)
        reset = [](Component& target, const Component& prototype) {
            static_cast<T&>(target) = static_cast<const T&>(prototype);
        };
    auto type = std::make_unique<ComponentType>(
        std::move(name), std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); },
        Component::ticksOf<T>(), reset);
    return TypeBuilder<T>(*insert(std::move(type)));
}

} // namespace engine
