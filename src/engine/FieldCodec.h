#pragma once

#include "engine/Ref.h"
#include "engine/SceneObject.h"

#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// What a component type's fields are and how their values are read from data. Codecs see a value
// of a data file only as a DataValue: the readers that look into it are defined by the data layer
// (engine/data/FieldDecoders.cpp), and so are the codecs of the engine's own value types.
namespace engine {

class ComponentType;
class DataNode;
class InstanceLinks;
class Template;
class TemplateLibrary;
struct TemplateRef;

// One value of a data file (a number, a text, an array, an object of named members or null), as
// the field codecs hold it: a handle that only the data layer's readers look into. Cheap to copy;
// valid while the file's document is being decoded.
class DataValue {
public:
    /// Made by the data layer from a value of the document it reads.
    explicit DataValue(const DataNode* node) : node_(node) {}
    const DataNode* node() const { return node_; }

private:
    const DataNode* node_;
};

// What a field decoder may ask of the file being read. Implemented by the data loader.
class DecodeContext {
public:
    virtual ~DecodeContext() = default;
    /// The slot of the object at `path` in the file; -1 after reporting when there is none.
    virtual int objectSlot(std::string_view path) = 0;
    /// How many components of the object in `slot` `matches` holds for.
    virtual int countComponents(int slot, bool (*matches)(const Component&)) = 0;
    /// How many components of the object in `slot` are of the registered type `type`.
    virtual int countComponentsOfType(int slot, const ComponentType& type) = 0;
    /// A reference to the template called `name`; an empty one after reporting when there is none.
    virtual TemplateRef templateRef(std::string_view name) = 0;
    /// Reports a problem with the value being decoded.
    virtual void fail(std::string message) = 0;
};

// An editor-set value decoded from data, ready to be applied to every new instance.
class FieldValue {
public:
    virtual ~FieldValue() = default;
    /// Writes the value into `component`, resolving references through `links`.
    virtual void apply(Component& component, const InstanceLinks& links) const = 0;
};

// One editor-set field of a component type.
class ComponentField {
public:
    explicit ComponentField(std::string name) : name_(std::move(name)) {}
    virtual ~ComponentField() = default;
    /// The field's name in data files.
    const std::string& name() const { return name_; }
    /// Decodes `data` for this field; nullptr (with the problem reported to `context`) if it does not fit.
    virtual std::unique_ptr<FieldValue> decode(DataValue data, DecodeContext& context) const = 0;

private:
    std::string name_;
};

// The objects created by one instantiation, by slot.
class InstanceLinks {
public:
    virtual ~InstanceLinks() = default;
    /// The object created for `slot`.
    virtual SceneObject* object(int slot) const = 0;
};

// A reference to a template, as editor-set fields hold it. The template is parsed when first used,
// so a list of sixty levels costs nothing until one of them is played.
struct TemplateRef {
    TemplateLibrary* library = nullptr;
    const std::string* name = nullptr; // owned by the library, which outlives every scene

    /// The template, parsed on first use; nullptr when it cannot be read (reported once, by name).
    const Template* get() const;
    /// The name of the template's root object, parsed on first use; nullptr when the template
    /// cannot be read or holds no object.
    const std::string* rootName() const;
    /// Whether the reference names a template at all.
    explicit operator bool() const { return name != nullptr; }
};

// Which component a reference in data picks: the object's slot, and the `index`-th of its
// components that are of `type` (when the data names one) or match the field's type.
struct ComponentAddress {
    int slot = -1;
    const ComponentType* type = nullptr;
    int index = 0;
};

/// The component `address` picks on `object`, or nullptr; `matches` tells the field's type when
/// the address names none.
Component* componentAt(const SceneObject& object, const ComponentAddress& address,
                       bool (*matches)(const Component&));

// The data layer's readers of one value each. Every reader reports to `context` when the value
// does not fit, and then yields nothing.
namespace field_data {
/// true or false.
std::optional<bool> readBool(DataValue data, DecodeContext& context);
/// A whole number within [least, most]; `expected` is what the report says was expected.
std::optional<long long> readWholeNumber(DataValue data, DecodeContext& context, long long least,
                                         long long most, const char* expected);
/// Any finite number.
std::optional<double> readNumber(DataValue data, DecodeContext& context);
/// A number that a 32-bit float holds as a finite value.
std::optional<float> readFloat(DataValue data, DecodeContext& context);
/// A text.
std::optional<std::string> readText(DataValue data, DecodeContext& context);
/// An array of exactly `count` numbers into `values`; false when it is not one.
bool readFloats(DataValue data, DecodeContext& context, float* values, int count);
/// {"object": path} as the object's slot, or -1 for null.
std::optional<int> readObjectSlot(DataValue data, DecodeContext& context);
/// {"object": path} with an optional "component" type name and "index" among the object's
/// components of that type (of the field's type, told by `matches`, when none is named); slot -1
/// for null. A named type must satisfy `matches` too.
std::optional<ComponentAddress> readComponentAddress(DataValue data, DecodeContext& context,
                                                     bool (*matches)(const Component&));
/// The number of elements when `data` is an array.
std::optional<size_t> readArraySize(DataValue data, DecodeContext& context);
/// The element at `index` of an array that readArraySize accepted.
DataValue element(DataValue array, size_t index);
/// Whether `data` is an object whose keys are all among `names`; reports when it is not.
bool readRecord(DataValue data, DecodeContext& context, std::initializer_list<const char*> names);
/// The value under `name` in an object that readRecord accepted, or nothing when the data leaves it out.
std::optional<DataValue> member(DataValue data, const char* name);
} // namespace field_data

// How values of type V are read from data: `decode` runs once per run and yields a Stored value;
// `resolve` turns it into V for each new instance.
template <class V, class = void> struct FieldCodec;

template <class V> struct PlainCodec {
    using Stored = V;
    static V resolve(const V& stored, const InstanceLinks&) { return stored; }
};

template <> struct FieldCodec<bool> : PlainCodec<bool> {
    static std::optional<bool> decode(DataValue data, DecodeContext& context) {
        return field_data::readBool(data, context);
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> : PlainCodec<V> {
    static std::optional<V> decode(DataValue data, DecodeContext& context) {
        constexpr long long most = std::numeric_limits<V>::max() > std::numeric_limits<long long>::max()
                                       ? std::numeric_limits<long long>::max()
                                       : static_cast<long long>(std::numeric_limits<V>::max());
        auto value =
            field_data::readWholeNumber(data, context, static_cast<long long>(std::numeric_limits<V>::min()),
                                        most, "a whole number in range");
        return value ? std::optional<V>(static_cast<V>(*value)) : std::nullopt;
    }
};

template <class V> struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> : PlainCodec<V> {
    static std::optional<V> decode(DataValue data, DecodeContext& context) {
        auto value = field_data::readWholeNumber(data, context, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max(),
                                                 "the number of an enumeration member");
        return value ? std::optional<V>(static_cast<V>(*value)) : std::nullopt;
    }
};

template <class V> struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> : PlainCodec<V> {
    static std::optional<V> decode(DataValue data, DecodeContext& context) {
        if constexpr (std::is_same_v<V, float>)
            return field_data::readFloat(data, context);
        auto value = field_data::readNumber(data, context);
        return value ? std::optional<V>(static_cast<V>(*value)) : std::nullopt;
    }
};

template <> struct FieldCodec<std::string> : PlainCodec<std::string> {
    static std::optional<std::string> decode(DataValue data, DecodeContext& context) {
        return field_data::readText(data, context);
    }
};

template <int N> struct VectorCodec : PlainCodec<glm::vec<N, float>> {
    static std::optional<glm::vec<N, float>> decode(DataValue data, DecodeContext& context) {
        glm::vec<N, float> value(0.0f);
        if (!field_data::readFloats(data, context, &value[0], N))
            return std::nullopt;
        return value;
    }
};
template <> struct FieldCodec<glm::vec2> : VectorCodec<2> {};
template <> struct FieldCodec<glm::vec3> : VectorCodec<3> {};
template <> struct FieldCodec<glm::vec4> : VectorCodec<4> {};

template <> struct FieldCodec<Ref<SceneObject>> {
    using Stored = int;
    static std::optional<int> decode(DataValue data, DecodeContext& context) {
        return field_data::readObjectSlot(data, context);
    }
    static Ref<SceneObject> resolve(int slot, const InstanceLinks& links) {
        return slot < 0 ? Ref<SceneObject>() : Ref<SceneObject>(links.object(slot));
    }
};

// A component reference names the object, and may name the type and which of its kind it is; by
// default the first component of the field's type on it is taken.
template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    using Stored = ComponentAddress;
    static bool matches(const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; }
    static std::optional<Stored> decode(DataValue data, DecodeContext& context) {
        return field_data::readComponentAddress(data, context, &matches);
    }
    static Ref<T> resolve(const Stored& address, const InstanceLinks& links) {
        if (address.slot < 0)
            return {};
        return Ref<T>(static_cast<T*>(componentAt(*links.object(address.slot), address, &matches)));
    }
};

template <> struct FieldCodec<TemplateRef> : PlainCodec<TemplateRef> {
    static std::optional<TemplateRef> decode(DataValue data, DecodeContext& context);
};

template <class E> struct FieldCodec<std::vector<E>> {
    using Stored = std::vector<typename FieldCodec<E>::Stored>;
    static std::optional<Stored> decode(DataValue data, DecodeContext& context) {
        auto size = field_data::readArraySize(data, context);
        if (!size)
            return std::nullopt;
        Stored elements;
        elements.reserve(*size);
        for (size_t index = 0; index < *size; ++index) {
            auto decoded = FieldCodec<E>::decode(field_data::element(data, index), context);
            if (!decoded)
                return std::nullopt;
            elements.push_back(std::move(*decoded));
        }
        return elements;
    }
    static std::vector<E> resolve(const Stored& stored, const InstanceLinks& links) {
        std::vector<E> elements;
        elements.reserve(stored.size());
        for (const auto& element : stored)
            elements.push_back(FieldCodec<E>::resolve(element, links));
        return elements;
    }
};

// A list object that several components may share; each instance gets a list of its own.
template <class E> struct FieldCodec<std::shared_ptr<std::vector<E>>> {
    using Stored = typename FieldCodec<std::vector<E>>::Stored;
    static std::optional<Stored> decode(DataValue data, DecodeContext& context) {
        return FieldCodec<std::vector<E>>::decode(data, context);
    }
    static std::shared_ptr<std::vector<E>> resolve(const Stored& stored, const InstanceLinks& links) {
        return std::make_shared<std::vector<E>>(FieldCodec<std::vector<E>>::resolve(stored, links));
    }
};

// One member of a plain record as data names it.
template <class R, class V> struct RecordMember {
    const char* name;
    V R::*member;
};

/// The member `member` of the record type `Record`, named in data as in the code:
/// `record(data, context, RECORD_MEMBER(Data, name), RECORD_MEMBER(Data, rect))`.
#define RECORD_MEMBER(Record, member)                                                                        \
    ::engine::RecordMember<Record, decltype(Record::member)> {                                               \
#member, &Record::member                                                                             \
    }

// A plain record (a struct of values and references) read from {"member": value, ...}; the members
// the data leaves out keep the record's defaults. A record type R gets its codec by deriving
// FieldCodec<R> from RecordCodec<R> and decoding with `record(data, context, RECORD_MEMBER(R, Name)...)`.
template <class R> struct RecordCodec {
    using Stored = std::vector<std::function<void(R&, const InstanceLinks&)>>;

    static R resolve(const Stored& setters, const InstanceLinks& links) {
        R value;
        for (const auto& set : setters)
            set(value, links);
        return value;
    }

    template <class... V>
    static std::optional<Stored> record(DataValue data, DecodeContext& context,
                                        RecordMember<R, V>... members) {
        if (!field_data::readRecord(data, context, {members.name...}))
            return std::nullopt;
        Stored setters;
        if (!(decodeMember(data, context, members, setters) && ...))
            return std::nullopt;
        return setters;
    }

private:
    template <class V>
    static bool decodeMember(DataValue data, DecodeContext& context, RecordMember<R, V> member,
                             Stored& setters) {
        std::optional<DataValue> value = field_data::member(data, member.name);
        if (!value)
            return true;
        auto stored = FieldCodec<V>::decode(*value, context);
        if (!stored)
            return false;
        setters.push_back(
            [field = member.member, stored = std::move(*stored)](R& target, const InstanceLinks& links) {
                target.*field = FieldCodec<V>::resolve(stored, links);
            });
        return true;
    }
};

// A field's value applied through `Access`, which yields the member of a T.
template <class T, class V, class Access> class MemberValue final : public FieldValue {
public:
    MemberValue(Access access, typename FieldCodec<V>::Stored stored)
        : access_(access), stored_(std::move(stored)) {}
    void apply(Component& component, const InstanceLinks& links) const override {
        access_(static_cast<T&>(component)) = FieldCodec<V>::resolve(stored_, links);
    }

private:
    Access access_;
    typename FieldCodec<V>::Stored stored_;
};

template <class T, class V, class Access> class MemberField final : public ComponentField {
public:
    MemberField(std::string name, Access access) : ComponentField(std::move(name)), access_(access) {}
    std::unique_ptr<FieldValue> decode(DataValue data, DecodeContext& context) const override {
        auto stored = FieldCodec<V>::decode(data, context);
        if (!stored)
            return nullptr;
        return std::make_unique<MemberValue<T, V, Access>>(access_, std::move(*stored));
    }

private:
    Access access_;
};

} // namespace engine
