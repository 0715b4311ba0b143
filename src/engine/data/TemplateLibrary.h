#pragma once

#include "engine/data/Template.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The data files under a content root, by name: "levels/level1" is <root>/levels/level1.json.
// Each file is parsed at most once per run and what it yields is kept for the rest of the run, so
// a reload instantiates from memory. A file with any problem yields nothing; each problem goes to
// the report as one line "FILE: OBJECT PATH: COMPONENT: FIELD: message".
class TemplateLibrary {
public:
    using Report = std::function<void(const std::string& line)>;

    /// A library over `contentRoot` that hands each problem line to `report` (by default Log::fault).
    explicit TemplateLibrary(std::filesystem::path contentRoot, Report report = {});
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    /// The scene or template called `name`, parsed on first use; nullptr when it cannot be read.
    const Template* get(std::string_view name);
    /// The scene names of the build list called `name`, by build index; nullptr when it cannot be read.
    const std::vector<std::string>* buildList(std::string_view name = "build");

    /// Whether a data file called `name` exists.
    bool exists(std::string_view name) const;
    /// Whether `name` is being parsed right now, so that using it again inside itself would never end.
    bool parsing(std::string_view name) const;
    /// The names being parsed, outermost first.
    const std::vector<std::string>& parsingChain() const { return parsing_; }
    /// How many files have been read and parsed so far.
    int parseCount() const { return parseCount_; }
    /// Passes one problem line on.
    void report(const std::string& line) const { report_(line); }

    /// The file of `name` relative to the content root, as problem lines name it.
    static std::string fileLabel(std::string_view name);

private:
    std::unique_ptr<Template> parseTemplate(std::string_view name);
    std::optional<std::vector<std::string>> parseBuildList(std::string_view name);
    std::optional<nlohmann::json> readDocument(std::string_view name);

    std::filesystem::path root_;
    Report report_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_; // nullptr: unreadable
    std::map<std::string, std::optional<std::vector<std::string>>, std::less<>> buildLists_;
    std::vector<std::string> parsing_;
    int parseCount_ = 0;
};

} // namespace engine
