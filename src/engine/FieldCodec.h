#pragma once

#include "engine/Ref.h"
#include "engine/SceneObject.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class InstanceLinks;
class Template;

// What a field decoder may ask of the file being read. Implemented by the data loader.
class DecodeContext {
public:
    virtual ~DecodeContext() = default;
    /// The slot of the object at `path` in the file; -1 after reporting when there is none.
    virtual int objectSlot(std::string_view path) = 0;
    /// Whether the object in `slot` has a component for which `matches` holds.
    virtual bool objectHasComponent(int slot, bool (*matches)(const Component&)) = 0;
    /// Whether the object in `slot` has a component registered as `typeName`.
    virtual bool objectHasComponentType(int slot, std::string_view typeName) = 0;
    /// The template called `name`, parsed once per run; nullptr after reporting when it cannot be read.
    virtual const Template* templateNamed(std::string_view name) = 0;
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
    const std::string& name() const { return name_; }
    /// Decodes `data` for this field; nullptr (with the problem reported to `context`) if it does not fit.
    virtual std::unique_ptr<FieldValue> decode(const nlohmann::json& data, DecodeContext& context) const = 0;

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

// A reference to a template, as editor-set fields hold it.
struct TemplateRef {
    const Template* target = nullptr;
    explicit operator bool() const { return target != nullptr; }
};

// How values of type V are read from data: `decode` runs once per run and yields a Stored value;
// `resolve` turns it into V for each new instance.
template <class V, class = void>
struct FieldCodec;

template <class V>
struct PlainCodec {
    using Stored = V;
    static V resolve(const V& stored, const InstanceLinks&) { return stored; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static std::optional<bool> decode(const nlohmann::json& data, DecodeContext& context) {
        if (data.is_boolean())
            return data.get<bool>();
        context.fail("expected true or false");
        return std::nullopt;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> : PlainCodec<V> {
    static std::optional<V> decode(const nlohmann::json& data, DecodeContext& context) {
        if (data.is_number_integer()) {
            auto value = data.get<long long>();
            if (value >= static_cast<long long>(std::numeric_limits<V>::min()) &&
                value <= static_cast<long long>(std::numeric_limits<V>::max()))
                return static_cast<V>(value);
        }
        context.fail("expected a whole number in range");
        return std::nullopt;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> : PlainCodec<V> {
    static std::optional<V> decode(const nlohmann::json& data, DecodeContext& context) {
        if (data.is_number_integer())
            return static_cast<V>(data.get<int>());
        context.fail("expected the number of an enumeration member");
        return std::nullopt;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> : PlainCodec<V> {
    static std::optional<V> decode(const nlohmann::json& data, DecodeContext& context) {
        if (data.is_number())
            return data.get<V>();
        context.fail("expected a number");
        return std::nullopt;
    }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static std::optional<std::string> decode(const nlohmann::json& data, DecodeContext& context) {
        if (data.is_string())
            return data.get<std::string>();
        context.fail("expected a text");
        return std::nullopt;
    }
};

template <int N>
struct VectorCodec : PlainCodec<glm::vec<N, float>> {
    static std::optional<glm::vec<N, float>> decode(const nlohmann::json& data, DecodeContext& context) {
        glm::vec<N, float> value(0.0f);
        bool fits = data.is_array() && data.size() == N;
        for (int i = 0; fits && i < N; ++i) {
            fits = data[i].is_number();
            if (fits)
                value[i] = data[i].get<float>();
        }
        if (fits)
            return value;
        context.fail("expected an array of " + std::to_string(N) + " numbers");
        return std::nullopt;
    }
};
template <>
struct FieldCodec<glm::vec2> : VectorCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VectorCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VectorCodec<4> {};

// {"object": "Path/To/Object"} or null.
inline std::optional<int> decodeObjectSlot(const nlohmann::json& data, DecodeContext& context) {
    if (data.is_null())
        return -1;
    if (!data.is_object() || !data.contains("object") || !data["object"].is_string()) {
        context.fail("expected null or {\"object\": \"path\"}");
        return std::nullopt;
    }
    int slot = context.objectSlot(data["object"].get<std::string>());
    if (slot < 0)
        return std::nullopt;
    return slot;
}

template <>
struct FieldCodec<Ref<SceneObject>> {
    using Stored = int;
    static std::optional<int> decode(const nlohmann::json& data, DecodeContext& context) {
        return decodeObjectSlot(data, context);
    }
    static Ref<SceneObject> resolve(int slot, const InstanceLinks& links) {
        return slot < 0 ? Ref<SceneObject>() : Ref<SceneObject>(links.object(slot));
    }
};

// A component reference names the object; the first component of the field's type on it is taken.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    using Stored = int;
    static std::optional<int> decode(const nlohmann::json& data, DecodeContext& context) {
        auto slot = decodeObjectSlot(data, context);
        if (slot && *slot >= 0 &&
            !context.objectHasComponent(*slot, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; })) {
            context.fail("the object " + data["object"].get<std::string>() + " has no component of the field's type");
            return std::nullopt;
        }
        return slot;
    }
    static Ref<T> resolve(int slot, const InstanceLinks& links) {
        return slot < 0 ? Ref<T>() : Ref<T>(links.object(slot)->find<T>());
    }
};

template <>
struct FieldCodec<TemplateRef> : PlainCodec<TemplateRef> {
    static std::optional<TemplateRef> decode(const nlohmann::json& data, DecodeContext& context) {
        if (data.is_null())
            return TemplateRef{};
        if (!data.is_object() || !data.contains("template") || !data["template"].is_string()) {
            context.fail("expected null or {\"template\": \"name\"}");
            return std::nullopt;
        }
        const Template* target = context.templateNamed(data["template"].get<std::string>());
        if (!target)
            return std::nullopt;
        return TemplateRef{target};
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    using Stored = std::vector<typename FieldCodec<E>::Stored>;
    static std::optional<Stored> decode(const nlohmann::json& data, DecodeContext& context) {
        if (!data.is_array()) {
            context.fail("expected an array");
            return std::nullopt;
        }
        Stored elements;
        elements.reserve(data.size());
        for (const auto& element : data) {
            auto decoded = FieldCodec<E>::decode(element, context);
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
template <class E>
struct FieldCodec<std::shared_ptr<std::vector<E>>> {
    using Stored = typename FieldCodec<std::vector<E>>::Stored;
    static std::optional<Stored> decode(const nlohmann::json& data, DecodeContext& context) {
        return FieldCodec<std::vector<E>>::decode(data, context);
    }
    static std::shared_ptr<std::vector<E>> resolve(const Stored& stored, const InstanceLinks& links) {
        return std::make_shared<std::vector<E>>(FieldCodec<std::vector<E>>::resolve(stored, links));
    }
};

template <class T, class V>
class MemberValue final : public FieldValue {
public:
    MemberValue(V T::*member, typename FieldCodec<V>::Stored stored) : member_(member), stored_(std::move(stored)) {}
    void apply(Component& component, const InstanceLinks& links) const override {
        static_cast<T&>(component).*member_ = FieldCodec<V>::resolve(stored_, links);
    }

private:
    V T::*member_;
    typename FieldCodec<V>::Stored stored_;
};

template <class T, class V>
class MemberField final : public ComponentField {
public:
    MemberField(std::string name, V T::*member) : ComponentField(std::move(name)), member_(member) {}
    std::unique_ptr<FieldValue> decode(const nlohmann::json& data, DecodeContext& context) const override {
        auto stored = FieldCodec<V>::decode(data, context);
        if (!stored)
            return nullptr;
        return std::make_unique<MemberValue<T, V>>(member_, std::move(*stored));
    }

private:
    V T::*member_;
};

} // namespace engine
