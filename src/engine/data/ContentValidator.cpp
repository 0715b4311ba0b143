/*
 * Walks a content directory and loads each data file through the library that fits its kind,
 * gathering the problems as lines of text. Both libraries report into the same list, so its order
 * follows the sorted file names. Build lists get a further check that their entries are scenes,
 * while files of other kinds, or of none that can be read, go to the template library.
 */
#include "engine/data/ContentValidator.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/internal/JsonReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The names of the data files under `directory`, sorted so that the report reads the same each run.
std::vector<std::string> dataFileNames(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // A failure to open or step the walk sets the error code and ends the loop. Names are
    // relative, without extension and with forward slashes: "scenes/main.json" under the directory
    // becomes "scenes/main".
    for (std::filesystem::recursive_directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->is_regular_file() && entry->path().extension() == ".json")
            names.push_back(entry->path().lexically_relative(directory).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file's kind; anything unreadable is left to the template library to report.
std::string kindOf(const std::filesystem::path& file) {
    const auto read = internal::JsonReader::readFile(file, internal::JsonReader::dataFileLimits);
    // The value is fetched as raw JSON because asking for a string would throw when "kind" holds
    // another type; value() also throws on anything but an object, hence the test before it.
    const nlohmann::json kind = read && read.document->is_object()
                                    ? read.document->value("kind", nlohmann::json())
                                    : nlohmann::json();
    return kind.is_string() ? kind.get<std::string>() : std::string();
}

void checkBuildList(TemplateLibrary& library, const std::string& name) {
    const std::vector<std::string>* scenes = library.buildList(name);
    if (!scenes)
        return;
    for (const std::string& scene : *scenes) {
        const Template* found = library.get(scene);
        // A scene that could not be loaded is null and gets no extra line here.
        if (found && found->kind() != Template::Kind::Scene)
            library.report(TemplateLibrary::fileLabel(name) + ": scenes: \"" + scene +
                           "\" is a template, not a scene");
    }
}

} // namespace

ContentValidator::ContentValidator(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::vector<std::string> ContentValidator::validate() const {
    std::vector<std::string> messages;
    // Returns before either library is made, so a missing directory gives exactly one message.
    if (!std::filesystem::is_directory(directory_))
        return {directory_.string() + ": no such content directory"};
    auto report = [&](const std::string& line) { messages.push_back(line); };
    TemplateLibrary library(directory_, report, TemplateLibrary::References::AtOnce);
    AnimationLibrary animation(directory_, report);
    for (const std::string& name : dataFileNames(directory_)) {
        std::string kind = kindOf(directory_ / TemplateLibrary::fileLabel(name));
        if (kind == "build")
            checkBuildList(library, name);
        else if (kind == "clip")
            animation.clip(name);
        else if (kind == "controller")
            animation.controller(name);
        else
            library.get(name);
    }
    return messages;
}

} // namespace engine
