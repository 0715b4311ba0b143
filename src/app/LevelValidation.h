#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::services {
class DeploymentSettings;
}

namespace app {

// Builds every level the game scene lists, one after another, in a world of its own, and checks
// each as play does before it lets a level start. The world keeps its store and records in a
// temporary directory, removed afterwards, so the player's data is never touched.
class LevelValidation {
public:
    /// One line per problem of the levels under `contentDirectory`; none when every level can be played.
    static std::vector<std::string> problems(const std::filesystem::path& contentDirectory,
                                             const engine::services::DeploymentSettings& settings);

private:
    static std::vector<std::string> problemsOfLevels(const std::filesystem::path& dataDirectory,
                                                     const std::filesystem::path& contentDirectory,
                                                     const engine::services::DeploymentSettings& settings);
};

} // namespace app
