#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Checks the data files of a content directory without a world: every scene and template is
// parsed and its fields decoded, and every build list must name existing scene files. Every
// component type the files use must be registered first.
class ContentValidator {
public:
    /// A validator of the content under `directory`.
    explicit ContentValidator(std::filesystem::path directory);
    /// Checks every *.json under the directory; one line per problem, none when all is well.
    std::vector<std::string> validate() const;

private:
    std::filesystem::path directory_;
};

} // namespace engine
