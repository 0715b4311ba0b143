#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ControllerAsset.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The clips ("kind": "clip") and controllers ("kind": "controller") under a content root, by
// name as data files are named ("animation/idle" is <root>/animation/idle.json). Each file is
// parsed once per library; a file with any problem yields nothing, and each problem goes to the
// report as "FILE: message". Assets built in code can be added under a name of their own.
class AnimationLibrary {
public:
    using Report = std::function<void(const std::string& line)>;

    /// A library over `contentRoot` that hands each problem line to `report` (by default Log::fault).
    explicit AnimationLibrary(std::filesystem::path contentRoot, Report report = {});

    /// Forgets what it parsed, so that each file is read afresh; assets added in code go too.
    void dropParsed();
    /// Whether documents of `kind` hold animation assets.
    static bool holds(std::string_view kind) { return kind == "clip" || kind == "controller"; }

    /// The clip called `name`, parsed on first use; nullptr when it cannot be read.
    std::shared_ptr<const AnimationClip> clip(std::string_view name);
    /// The controller called `name`, parsed on first use with its clips; nullptr when it cannot be read.
    std::shared_ptr<const ControllerAsset> controller(std::string_view name);
    /// Makes `asset` the controller called `name`.
    void add(std::string name, std::shared_ptr<const ControllerAsset> asset);
    /// Makes `clip` the clip called `name`.
    void add(std::string name, std::shared_ptr<const AnimationClip> clip);

private:
    std::shared_ptr<const AnimationClip> parseClip(std::string_view name);
    std::shared_ptr<const ControllerAsset> parseController(std::string_view name);

    std::filesystem::path root_;
    Report report_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const ControllerAsset>, std::less<>> controllers_;
};

} // namespace engine
