#pragma once

#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace engine {

// {"object": "path", "component": "Type", "method": "Name", "argument": 2}; the argument is
// optional and only allowed for a method that takes one.
template <>
struct FieldCodec<ButtonAction> {
    struct Stored {
        int slot;
        const ComponentType* type;
        const ComponentMethod* method;
        int argument;
    };

    static std::optional<Stored> decode(const nlohmann::json& data, DecodeContext& context) {
        if (!data.is_object() || !data.contains("object") || !data.value("component", nlohmann::json()).is_string() ||
            !data.value("method", nlohmann::json()).is_string()) {
            context.fail("expected {\"object\": path, \"component\": type, \"method\": name}");
            return std::nullopt;
        }
        auto slot = decodeObjectSlot(data, context);
        if (!slot || *slot < 0)
            return std::nullopt;
        std::string typeName = data["component"].get<std::string>();
        const ComponentType* type = TypeRegistry::instance().find(typeName);
        if (!type || !context.objectHasComponentType(*slot, typeName)) {
            context.fail("the object " + data["object"].get<std::string>() + " has no component " + typeName);
            return std::nullopt;
        }
        std::string methodName = data["method"].get<std::string>();
        const ComponentMethod* method = type->method(methodName);
        if (!method) {
            context.fail(typeName + " has no button method " + methodName);
            return std::nullopt;
        }
        bool hasArgument = data.contains("argument");
        if (hasArgument && (!method->takesArgument || !data["argument"].is_number_integer())) {
            context.fail("the method " + methodName + " takes no argument, or the argument is not a whole number");
            return std::nullopt;
        }
        return Stored{*slot, type, method, hasArgument ? data["argument"].get<int>() : 0};
    }

    static ButtonAction resolve(const Stored& stored, const InstanceLinks& links) {
        for (const auto& component : links.object(stored.slot)->components())
            if (component->type() == stored.type)
                return {Ref<Component>(component.get()), stored.method, stored.argument};
        return {};
    }
};

} // namespace engine
