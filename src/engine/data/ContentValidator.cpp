#include "engine/data/ContentValidator.h"

#include "engine/data/TemplateLibrary.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The names of the data files under `directory`, sorted so that the report reads the same each run.
std::vector<std::string> dataFileNames(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->is_regular_file() && entry->path().extension() == ".json")
            names.push_back(entry->path().lexically_relative(directory).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the file holds a build list; anything unreadable is left to the library to report.
bool isBuildList(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    nlohmann::json document = nlohmann::json::parse(stream, nullptr, false);
    return document.is_object() && document.value("kind", nlohmann::json()) == "build";
}

void checkBuildList(TemplateLibrary& library, const std::string& name) {
    const std::vector<std::string>* scenes = library.buildList(name);
    if (!scenes)
        return;
    for (const std::string& scene : *scenes) {
        const Template* found = library.get(scene);
        if (found && found->kind() != Template::Kind::Scene)
            library.report(TemplateLibrary::fileLabel(name) + ": scenes: \"" + scene +
                           "\" is a template, not a scene");
    }
}

} // namespace

ContentValidator::ContentValidator(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::vector<std::string> ContentValidator::validate() const {
    std::vector<std::string> messages;
    if (!std::filesystem::is_directory(directory_))
        return {directory_.string() + ": no such content directory"};
    TemplateLibrary library(directory_, [&](const std::string& line) { messages.push_back(line); });
    for (const std::string& name : dataFileNames(directory_)) {
        if (isBuildList(directory_ / TemplateLibrary::fileLabel(name)))
            checkBuildList(library, name);
        else
            library.get(name);
    }
    return messages;
}

} // namespace engine
