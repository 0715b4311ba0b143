/*
 * Turns JSON files under a content root into shared, read-only clips and controllers, and keeps
 * the results by name. A lookup that misses its map goes through parseAsset, which reads and
 * checks the document, has a callback fill a new asset and drops that asset if any problem was
 * recorded. Parsing carries on past many faults, so that one attempt can report several. A
 * controller fetches its clips through the same library while it is being parsed, so a broken clip
 * makes the controllers that use it fail too.
 */
#include "engine/animation/AnimationLibrary.h"

#include "engine/Log.h"
#include "engine/internal/ContentName.h"
#include "engine/internal/JsonReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
namespace {

using nlohmann::json;

// Collects the problems of one file; the file yields nothing if there is any.
class Problems {
public:
    Problems(std::string file, const AnimationLibrary::Report& report)
        : file_(std::move(file)), report_(report) {}
    void add(const std::string& message) {
        report_(file_ + ": " + message);
        any_ = true;
    }
    bool any() const { return any_; }

private:
    std::string file_;
    const AnimationLibrary::Report& report_;
    bool any_ = false;
};

std::string fileLabel(std::string_view name) {
    return std::string(name) + ".json";
}

// Gives the document only when name, file, JSON and kind all pass; a failure adds one problem and
// returns nullopt, so the caller needs no message of its own. The name is checked before a path is
// built from it, so a refused name never reaches the disk.
std::optional<json> readDocument(const std::filesystem::path& root, std::string_view name,
                                 std::string_view kind, Problems& problems) {
    if (auto problem = internal::ContentName::problem(name)) {
        problems.add(*problem);
        return std::nullopt;
    }
    auto read = internal::JsonReader::readFile(root / fileLabel(name), internal::JsonReader::dataFileLimits);
    if (read.failure == internal::JsonReader::Failure::Missing) {
        problems.add("no such data file under " + root.string());
        return std::nullopt;
    }
    if (!read || !read.document->is_object()) {
        problems.add(read ? "not a valid JSON object" : read.error);
        return std::nullopt;
    }
    json document = std::move(*read.document);
    if (document.value("kind", json()) != kind) {
        problems.add("expected kind \"" + std::string(kind) + "\"");
        return std::nullopt;
    }
    return document;
}

// Angles in degrees applied z, then x, then y, as poses in scene data take them.
glm::quat fromEulerDegrees(glm::vec3 degrees) {
    glm::vec3 radians = glm::radians(degrees);
    // The rightmost factor turns a vector first. With degrees (90, 0, 90), the vector (1, 0, 0)
    // goes to (0, 1, 0) by z and then to (0, 0, 1) by x; with x first it would end at (0, 1, 0).
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

// [[time, x, y, z], ...] with times that never go back.
std::optional<std::vector<std::pair<float, glm::vec3>>> readKeys(const json& keys, const std::string& where,
                                                                 Problems& problems) {
    std::vector<std::pair<float, glm::vec3>> read;
    if (!keys.is_array()) {
        problems.add(where + ": expected an array of [time, x, y, z] keys");
        return std::nullopt;
    }
    for (const json& key : keys) {
        bool fits =
            key.is_array() && key.size() == 4 &&
            std::all_of(key.begin(), key.end(), [](const json& number) { return number.is_number(); });
        if (!fits) {
            problems.add(where + ": expected [time, x, y, z], not " + internal::JsonReader::excerpt(key));
            return std::nullopt;
        }
        // A number can be valid JSON and still not fit, such as 1e40 where a float ends near
        // 3.4e38, so the range is tested apart from the shape and before any value is converted.
        if (!std::all_of(key.begin(), key.end(), internal::JsonReader::holdsFloat)) {
            problems.add(where + ": expected numbers within the range of a 32-bit float");
            return std::nullopt;
        }
        float time = key[0].get<float>();
        // Equal times pass: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 stops at the third key and
        // discards the whole list.
        if (!read.empty() && time < read.back().first) {
            problems.add(where + ": key times must not go back");
            return std::nullopt;
        }
        read.push_back({time, {key[1].get<float>(), key[2].get<float>(), key[3].get<float>()}});
    }
    return read;
}

// Position and rotation keys are both optional. When a key list is refused the curve is still
// added without it, but the recorded problem makes parseAsset drop the whole clip.
void readCurve(const json& data, AnimationClip& clip, Problems& problems) {
    if (!data.is_object() || !data.value("path", json()).is_string()) {
        problems.add("curves: expected {\"path\": text, \"position\": keys, \"rotation\": keys}");
        return;
    }
    BoneCurve curve{data["path"].get<std::string>(), {}, {}};
    std::string where = "curves: " + curve.path;
    if (data.contains("position"))
        if (auto keys = readKeys(data["position"], where + ": position", problems))
            for (auto& [time, value] : *keys)
                curve.positions.push_back({time, value});
    if (data.contains("rotation"))
        if (auto keys = readKeys(data["rotation"], where + ": rotation", problems))
            for (auto& [time, value] : *keys)
                curve.rotations.push_back({time, fromEulerDegrees(value)});
    clip.curves.push_back(std::move(curve));
}

// An absent "argument" counts as 0, but "method" must be there as text. Events are added in file
// order here; parseClip sorts them once all are read.
void readEvent(const json& data, AnimationClip& clip, Problems& problems) {
    if (!data.is_object() || !internal::JsonReader::holdsFloat(data.value("time", json())) ||
        !data.value("method", json()).is_string() || !data.value("argument", json(0)).is_number_integer()) {
        problems.add("events: expected {\"time\": seconds, \"method\": text, \"argument\": whole number}");
        return;
    }
    clip.events.push_back(
        {data["time"].get<float>(), data["method"].get<std::string>(), data.value("argument", 0)});
}

// Reads the file of `name` and has `read` fill a new asset from it; the asset is kept only when
// the file had no problem.
template <class Asset, class Read>
std::shared_ptr<const Asset> parseAsset(const std::filesystem::path& root, std::string_view name,
                                        std::string_view kind, const AnimationLibrary::Report& report,
                                        Read read) {
    Problems problems(fileLabel(name), report);
    std::optional<json> document = readDocument(root, name, kind, problems);
    if (!document)
        return nullptr;
    auto asset = std::make_shared<Asset>();
    asset->name = std::string(name);
    read(*document, *asset, problems);
    return problems.any() ? nullptr : asset;
}

// Looks at top-level keys only. A stray one counts as a problem like any other, so a misspelt
// "lenght" costs the whole file; keys inside states, curves or events are not compared with a
// list.
void checkKeys(const json& document, std::initializer_list<std::string_view> known, Problems& problems) {
    for (auto entry = document.begin(); entry != document.end(); ++entry)
        if (std::find(known.begin(), known.end(), entry.key()) == known.end())
            problems.add("unknown key \"" + entry.key() + "\"");
}

// Reads a controller file; its states' clips come from `library`, each parsed once however many
// states use it.
class ControllerReader {
public:
    ControllerReader(ControllerAsset& asset, Problems& problems, AnimationLibrary& library)
        : asset_(asset), problems_(problems), library_(library) {}

    // The order of the steps matters: blends look up parameters, and transitions look up both
    // states and triggers, so those lists must be full first. In the file itself the sections may
    // stand in any order.
    void read(const json& document) {
        checkKeys(document, {"kind", "parameters", "states", "transitions"}, problems_);
        for (const json& parameter : document.value("parameters", json::array()))
            readParameter(parameter);
        for (const json& state : document.value("states", json::array()))
            readState(state);
        if (asset_.states.empty())
            problems_.add("states: expected at least one state");
        for (const json& transition : document.value("transitions", json::array()))
            readTransition(transition);
        // Runs even when problems were found, so a state may hold a null clip at this point.
        asset_.collectBonePaths();
    }

private:
    void readParameter(const json& parameter) {
        std::string type = parameter.is_object() ? parameter.value("type", "float") : "";
        if (!parameter.is_object() || !parameter.value("name", json()).is_string() ||
            (type != "float" && type != "trigger") ||
            !internal::JsonReader::holdsFloat(parameter.value("default", json(0.0f)))) {
            problems_.add("parameters: expected {\"name\": text, \"type\": \"float\" or \"trigger\", "
                          "\"default\": number}");
            return;
        }
        asset_.parameters.push_back(
            {parameter["name"].get<std::string>(),
             type == "float" ? AnimationParameter::Kind::Float : AnimationParameter::Kind::Trigger,
             parameter.value("default", 0.0f)});
    }

    // A state whose clip or blend fails is still added, so that transitions naming it do not
    // report a missing state on top of the real problem. A bad name or speed returns early and
    // adds nothing.
    void readState(const json& state) {
        if (!state.is_object() || !state.value("name", json()).is_string()) {
            problems_.add("states: expected {\"name\": text, ...}");
            return;
        }
        std::string where = "states: " + state["name"].get<std::string>();
        if (!internal::JsonReader::holdsFloat(state.value("speed", json(1.0f)))) {
            problems_.add(where + ": speed: expected a number within the range of a 32-bit float");
            return;
        }
        AnimationState read{state["name"].get<std::string>(), nullptr, -1, {}, state.value("speed", 1.0f)};
        // A state with both keys plays its clip; the blend is then not read at all.
        if (state.contains("clip"))
            read.clip = clipNamed(state["clip"], where);
        else if (const json& blend = state.value("blend", json()); blend.is_object())
            readBlend(blend, read, where + ": blend");
        else
            problems_.add(where + ": expected a \"clip\" or a \"blend\"");
        asset_.states.push_back(std::move(read));
    }

    void readBlend(const json& blend, AnimationState& state, const std::string& where) {
        std::string parameter = blend.value("parameter", "");
        state.blendParameter = parameterOf(parameter, AnimationParameter::Kind::Float);
        if (state.blendParameter < 0)
            problems_.add(where + ": no float parameter \"" + parameter + "\"");
        for (const json& point : blend.value("points", json::array())) {
            if (!point.is_array() || point.size() != 2 || !internal::JsonReader::holdsFloat(point[0])) {
                problems_.add(where + ": expected points of [threshold, clip]");
                continue;
            }
            state.blend.push_back({point[0].get<float>(), clipNamed(point[1], where)});
        }
        // Points may be written in any order: thresholds 1, 0, 1 become 0, 1, 1, and the stable
        // sort keeps the two equal ones as the file has them.
        std::stable_sort(state.blend.begin(), state.blend.end(),
                         [](const BlendPoint& a, const BlendPoint& b) { return a.threshold < b.threshold; });
        if (state.blend.empty())
            problems_.add(where + ": expected at least one point");
    }

    void readTransition(const json& transition) {
        if (!transition.is_object()) {
            problems_.add("transitions: expected {\"from\": state, \"to\": state, \"trigger\": name}");
            return;
        }
        std::string from = transition.value("from", ""), to = transition.value("to", "");
        // In `from`, -1 stands for every state. A failed lookup is negative too, so the check
        // below has to compare the text with "any" as well. A state that is itself named "any"
        // cannot be singled out as a source.
        AnimationTransition read{from == "any" ? -1 : asset_.stateIndex(from), asset_.stateIndex(to), -1};
        if ((from != "any" && read.from < 0) || read.to < 0)
            problems_.add("transitions: no state \"" + (read.to < 0 ? to : from) + "\"");
        // Without this key `trigger` stays -1, which means the transition is taken at the state's
        // end. An unknown trigger gives -1 as well and would pass for that if it were not
        // reported.
        if (transition.contains("trigger")) {
            std::string trigger = transition.value("trigger", "");
            read.trigger = parameterOf(trigger, AnimationParameter::Kind::Trigger);
            if (read.trigger < 0)
                problems_.add("transitions: no trigger \"" + trigger + "\"");
        }
        asset_.transitions.push_back(read);
    }

    // A name of the wrong kind counts as absent and gives -1, so a trigger cannot drive a blend
    // and a float cannot set off a transition.
    int parameterOf(const std::string& name, AnimationParameter::Kind kind) const {
        int index = asset_.parameterIndex(name);
        return index >= 0 && asset_.parameters[static_cast<size_t>(index)].kind == kind ? index : -1;
    }

    // Goes through the library's cache, so states that name the same clip share one object. The
    // clip's own problems are reported under the clip's file; the message here adds which state
    // wanted it, and comes again for each use though the clip is parsed once.
    std::shared_ptr<const AnimationClip> clipNamed(const json& name, const std::string& where) {
        if (!name.is_string()) {
            problems_.add(where + ": expected the name of a clip");
            return nullptr;
        }
        auto found = library_.clip(name.get<std::string>());
        if (!found)
            problems_.add(where + ": the clip \"" + name.get<std::string>() + "\" cannot be read");
        return found;
    }

    ControllerAsset& asset_;
    Problems& problems_;
    AnimationLibrary& library_;
};

} // namespace

AnimationLibrary::AnimationLibrary(std::filesystem::path contentRoot, Report report)
    : root_(std::move(contentRoot)),
      report_(report ? std::move(report) : Report([](const std::string& line) { Log::fault(line); })) {}

// Assets already handed out live on through their shared pointers. Both maps are cleared together
// because a controller kept here would still hold its old clips.
void AnimationLibrary::dropParsed() {
    clips_.clear();
    controllers_.clear();
}

// A failure is stored as nullptr too, so a broken file is parsed and reported once and keeps
// yielding nullptr until dropParsed clears the entry or add replaces it.
std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view name) {
    auto found = clips_.find(name);
    if (found == clips_.end())
        found = clips_.emplace(std::string(name), parseClip(name)).first;
    return found->second;
}

std::shared_ptr<const ControllerAsset> AnimationLibrary::controller(std::string_view name) {
    auto found = controllers_.find(name);
    if (found == controllers_.end())
        found = controllers_.emplace(std::string(name), parseController(name)).first;
    return found->second;
}

void AnimationLibrary::add(std::string name, std::shared_ptr<const ControllerAsset> asset) {
    controllers_[std::move(name)] = std::move(asset);
}

// Controllers parsed earlier keep the clip they already hold; only later lookups get this one.
void AnimationLibrary::add(std::string name, std::shared_ptr<const AnimationClip> clip) {
    clips_[std::move(name)] = std::move(clip);
}

// {"kind": "clip", "length": seconds, "loop": bool, "curves": [...], "events": [...]}
std::shared_ptr<const AnimationClip> AnimationLibrary::parseClip(std::string_view name) {
    return parseAsset<AnimationClip>(
        root_, name, "clip", report_, [](const json& document, AnimationClip& clip, Problems& problems) {
            checkKeys(document, {"kind", "length", "loop", "curves", "events"}, problems);
            // The second test indexes a const document, which is undefined for an absent key, so
            // it must come after the first.
            if (!internal::JsonReader::holdsFloat(document.value("length", json())) ||
                document["length"].get<float>() < 0.0f)
                problems.add("length: expected seconds, not below 0");
            else
                clip.length = document["length"].get<float>();
            if (!document.value("loop", json(true)).is_boolean())
                problems.add("loop: expected true or false");
            else
                clip.loop = document.value("loop", true);
            for (const json& curve : document.value("curves", json::array()))
                readCurve(curve, clip, problems);
            for (const json& event : document.value("events", json::array()))
                readEvent(event, clip, problems);
            // Events at equal times stay in file order: times 0.5, 0.2, 0.5 become 0.2 and then
            // the two at 0.5 as written.
            std::stable_sort(
                clip.events.begin(), clip.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        });
}

// {"kind": "controller", "parameters": [{"name", "type": "float" | "trigger", "default"}],
//  "states": [{"name", "clip" | "blend": {"parameter", "points": [[threshold, clip], ...]}, "speed"}],
//  "transitions": [{"from": state | "any", "to": state, "trigger": parameter (none: at the end)}]}
std::shared_ptr<const ControllerAsset> AnimationLibrary::parseController(std::string_view name) {
    return parseAsset<ControllerAsset>(
        root_, name, "controller", report_,
        [this](const json& document, ControllerAsset& asset, Problems& problems) {
            ControllerReader(asset, problems, *this).read(document);
        });
}

} // namespace engine
