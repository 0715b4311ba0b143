// The readers behind the field codecs: the only place where a field's value is taken out of a
// JSON document.
#include "engine/FieldCodec.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/internal/DataValueJson.h"
#include "engine/internal/JsonReader.h"
#include "engine/physics/JointLimit.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCodec.h"
#include "engine/ui/ButtonActionCodec.h"

#include <cmath>

namespace engine {

using nlohmann::json;

namespace field_data {

// Shared by readFloat() and readFloats(), so that both word the same problem alike.
constexpr const char* floatRange = "expected a number within the range of a 32-bit float";

// Follows the pattern of the readers here: a value on success, otherwise a message to the context
// and nullopt. Nothing is converted, so 1 or "true" is refused.
std::optional<bool> readBool(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    if (data.is_boolean())
        return data.get<bool>();
    context.fail("expected true or false");
    return std::nullopt;
}

// Reads an integer from least to most, both included; `expected` completes the message after
// "expected ". A number written as 1.0 is held as floating point and refused.
std::optional<long long> readWholeNumber(DataValue value, DecodeContext& context, long long least,
                                         long long most, const char* expected) {
    const json& data = jsonOf(value);
    // A number above the range of long long is held unsigned and would wrap as a long long.
    bool fitsLongLong =
        data.is_number_integer() && (!data.is_number_unsigned() ||
                                     data.get<unsigned long long>() <= static_cast<unsigned long long>(most));
    // Only now can the number be read as long long without wrapping. For a range of 0 to 10, 11
    // already failed the unsigned test above, while -1 is held signed and fails the range test
    // here.
    if (fitsLongLong)
        if (long long number = data.get<long long>(); number >= least && number <= most)
            return number;
    context.fail(std::string("expected ") + expected);
    return std::nullopt;
}

std::optional<double> readNumber(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    // The finite test keeps infinities and NaN out of the fields.
    if (data.is_number() && std::isfinite(data.get<double>()))
        return data.get<double>();
    context.fail("expected a number");
    return std::nullopt;
}

std::optional<float> readFloat(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    if (internal::JsonReader::holdsFloat(data))
        return data.get<float>();
    // Tells a number that is too large, such as 1e40, from a value that is no number at all.
    context.fail(data.is_number() ? floatRange : "expected a number");
    return std::nullopt;
}

std::optional<std::string> readText(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    if (data.is_string())
        return data.get<std::string>();
    context.fail("expected a text");
    return std::nullopt;
}

// Fills `values` with exactly `count` floats. Elements are written as they are read, so after a
// false result the array may be partly overwritten and should not be used.
bool readFloats(DataValue value, DecodeContext& context, float* values, int count) {
    const json& data = jsonOf(value);
    bool fits = data.is_array() && data.size() == static_cast<size_t>(count);
    for (int i = 0; fits && i < count; ++i) {
        fits = data[i].is_number();
        // A number outside the float range names its position, for example "[1]: expected a number
        // within...", and returns at once so that the general message below is not added.
        if (fits && !internal::JsonReader::holdsFloat(data[i])) {
            context.fail("[" + std::to_string(i) + "]: " + floatRange);
            return false;
        }
        if (fits)
            values[i] = data[i].get<float>();
    }
    if (!fits)
        context.fail("expected an array of " + std::to_string(count) + " numbers");
    return fits;
}

// Has three outcomes: a slot from 0, -1 for an explicit null, and nullopt for a failure. Callers
// must keep the last two apart.
std::optional<int> readObjectSlot(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    if (data.is_null())
        return -1;
    if (!data.is_object() || !data.contains("object") || !data["object"].is_string()) {
        context.fail("expected null or {\"object\": \"path\"}");
        return std::nullopt;
    }
    int slot = context.objectSlot(data["object"].get<std::string>());
    // The context found no such object; a negative slot must not be passed on, since -1 would read
    // as null.
    if (slot < 0)
        return std::nullopt;
    return slot;
}

// Resolves an object path with an optional component type and index to an address. `matches` tells
// whether a component suits the field; it checks a named type and, without a name, selects which
// components count.
std::optional<ComponentAddress> readComponentAddress(DataValue value, DecodeContext& context,
                                                     bool (*matches)(const Component&)) {
    const json& data = jsonOf(value);
    auto slot = readObjectSlot(value, context);
    // Null in the data is a valid empty address, while a failed read stays a failure.
    if (!slot || *slot < 0)
        return slot ? std::optional<ComponentAddress>(ComponentAddress{}) : std::nullopt;
    ComponentAddress address{*slot, nullptr, 0};
    std::string kind = "of the field's type";
    if (data.contains("component")) {
        const json& name = data["component"];
        address.type = name.is_string() ? TypeRegistry::instance().find(name.get<std::string>()) : nullptr;
        if (!address.type) {
            context.fail("component: expected the name of a registered component type");
            return std::nullopt;
        }
        // Tests the type's prototype, so a wrong type is refused without needing an instance of
        // the object.
        if (!matches(address.type->prototype())) {
            context.fail("a " + address.type->name() + " is not of the field's type");
            return std::nullopt;
        }
        kind = address.type->name();
    }
    if (data.contains("index")) {
        const json& index = data["index"];
        // The upper bound keeps the conversion to int below in range. An unsigned number above the
        // long long range turns negative in get and is refused by the first comparison.
        if (!index.is_number_integer() || index.get<long long>() < 0 || index.get<long long>() > 1'000'000) {
            context.fail("index: expected a whole number from 0");
            return std::nullopt;
        }
        address.index = index.get<int>();
    }
    // The index counts within the named type if there is one, otherwise within all components that
    // match the field. The two can differ: the second match may be the first of its own type.
    int count = address.type ? context.countComponentsOfType(address.slot, *address.type)
                             : context.countComponents(address.slot, matches);
    // Indices start at 0, so with 2 matching components index 1 is the last one and index 2 fails
    // with "(it has 2)". A count of 0 gets the shorter message, whatever the index.
    if (address.index >= count) {
        std::string object = "the object " + data["object"].get<std::string>();
        context.fail(count == 0
                         ? object + " has no component " + kind
                         : object + " has no component " + kind + " at index " +
                               std::to_string(address.index) + " (it has " + std::to_string(count) + ")");
        return std::nullopt;
    }
    return address;
}

std::optional<size_t> readArraySize(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    if (data.is_array())
        return data.size();
    context.fail("expected an array");
    return std::nullopt;
}

// The index must be below the size that readArraySize() gave, as the JSON library does not check
// it here.
DataValue element(DataValue array, size_t index) {
    return dataValue(jsonOf(array)[index]);
}

// Accepts an object whose members are all among `names`. It does not demand that they are present;
// a caller finds that out with member().
bool readRecord(DataValue value, DecodeContext& context, std::initializer_list<const char*> names) {
    const json& data = jsonOf(value);
    if (!data.is_object()) {
        context.fail("expected an object of named members");
        return false;
    }
    for (auto entry = data.begin(); entry != data.end(); ++entry) {
        bool known = false;
        for (const char* name : names)
            known = known || entry.key() == name;
        if (!known) {
            // Reporting unknown names brings spelling mistakes to light: with "angle" allowed,
            // "angel" is refused instead of being ignored. The first one ends the check.
            context.fail("unknown member \"" + entry.key() + "\"");
            return false;
        }
    }
    return true;
}

// nullopt means the member is absent; a member that is present but null comes back as a value.
std::optional<DataValue> member(DataValue value, const char* name) {
    const json& data = jsonOf(value);
    auto found = data.find(name);
    return found == data.end() ? std::nullopt : std::optional<DataValue>(dataValue(*found));
}

} // namespace field_data

std::optional<TemplateRef> FieldCodec<TemplateRef>::decode(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    if (data.is_null())
        return TemplateRef{};
    if (!data.is_object() || !data.contains("template") || !data["template"].is_string()) {
        context.fail("expected null or {\"template\": \"name\"}");
        return std::nullopt;
    }
    TemplateRef reference = context.templateRef(data["template"].get<std::string>());
    // An empty reference here is a failed lookup and must not be returned as a value, because that
    // is what null in the data means.
    if (!reference)
        return std::nullopt;
    return reference;
}

std::optional<AudioClip> FieldCodec<AudioClip>::decode(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    if (data.is_null())
        return AudioClip{};
    // The name is taken as it stands, without checking that such a sound exists. An empty text
    // gives the same empty clip as null.
    if (data.is_string())
        return AudioClip{data.get<std::string>()};
    context.fail("expected the name of a sound or null");
    return std::nullopt;
}

std::optional<Material> FieldCodec<Material>::decode(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    // The null default makes a missing name and a name that is not text fail the same test. The
    // object test comes first because value() throws on other kinds.
    if (!data.is_object() || !data.value("name", json()).is_string()) {
        context.fail("expected {\"name\": text, \"color\": [r, g, b, a]}");
        return std::nullopt;
    }
    Material material{data["name"].get<std::string>()};
    // The colour may be left out, in which case the material keeps the one it was made with; a
    // colour that is present but malformed fails the whole material.
    if (data.contains("color")) {
        auto color = FieldCodec<glm::vec4>::decode(dataValue(data["color"]), context);
        if (!color)
            return std::nullopt;
        material.color = *color;
    }
    return material;
}

std::optional<std::shared_ptr<Mesh>> FieldCodec<std::shared_ptr<Mesh>>::decode(DataValue value,
                                                                               DecodeContext& context) {
    const json& data = jsonOf(value);
    // Null succeeds with an empty pointer, so a field without a mesh differs from one with an
    // unknown name, which fails below.
    if (data.is_null())
        return std::shared_ptr<Mesh>();
    if (!data.is_string()) {
        context.fail("expected null or the name of a generated mesh");
        return std::nullopt;
    }
    if (auto mesh = meshes::named(data.get<std::string>()))
        return mesh;
    context.fail("no generated mesh called \"" + data.get<std::string>() + "\"");
    return std::nullopt;
}

std::optional<JointLimit> FieldCodec<JointLimit>::decode(DataValue value, DecodeContext& context) {
    const json& data = jsonOf(value);
    // Starts from the type's defaults, so members that are left out keep them: {"angle": 30}
    // changes the angle alone and {} changes nothing.
    JointLimit limit;
    bool fits = data.is_object();
    for (auto entry = data.begin(); fits && entry != data.end(); ++entry) {
        // Maps the member's name to the float it sets. An unknown name gives null, which ends the
        // loop and fails the limit as a whole.
        float* target = entry.key() == "angle"             ? &limit.angle
                        : entry.key() == "bounciness"      ? &limit.bounciness
                        : entry.key() == "contactDistance" ? &limit.contactDistance
                                                           : nullptr;
        fits = target && internal::JsonReader::holdsFloat(entry.value());
        if (fits)
            *target = entry.value().get<float>();
    }
    if (fits)
        return limit;
    context.fail("expected {\"angle\": degrees, \"bounciness\": number, \"contactDistance\": number}");
    return std::nullopt;
}

// Resolves a button's target while the data is decoded, so a wrong object, component or method is
// reported then and not at the press.
std::optional<FieldCodec<ButtonAction>::Stored> FieldCodec<ButtonAction>::decode(DataValue value,
                                                                                 DecodeContext& context) {
    const json& data = jsonOf(value);
    // The object is only tested for presence here; readComponentAddress() refuses it if it is not
    // a text, null included.
    if (!data.is_object() || !data.contains("object") || !data.value("component", json()).is_string() ||
        !data.value("method", json()).is_string()) {
        context.fail("expected {\"object\": path, \"component\": type, \"method\": name}");
        return std::nullopt;
    }
    // Any component type is accepted, as what matters is whether it has the method.
    auto address = field_data::readComponentAddress(value, context, [](const Component&) { return true; });
    if (!address)
        return std::nullopt;
    // The type is set at this point: "component" was required to be text above, and an
    // unregistered name has already failed.
    const ComponentType& type = *address->type;
    std::string methodName = data["method"].get<std::string>();
    // Finds only methods given to the registry with method(), not each function of the class.
    const ComponentMethod* method = type.method(methodName);
    if (!method) {
        context.fail(type.name() + " has no button method " + methodName);
        return std::nullopt;
    }
    bool hasArgument = data.contains("argument");
    // An argument is refused if the method takes none or if it is not an integer; one message
    // covers both cases.
    if (hasArgument && (!method->takesArgument || !data["argument"].is_number_integer())) {
        context.fail("the method " + methodName +
                     " takes no argument, or the argument is not a whole number");
        return std::nullopt;
    }
    // A method that takes an argument gets 0 when the data leaves it out.
    return Stored{*address, method, hasArgument ? data["argument"].get<int>() : 0};
}

} // namespace engine
