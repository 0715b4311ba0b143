/*
 * Builds the levels of the game scene one by one in a session whose data directory is a scratch
 * one, and gathers the problems tryLevel reports. The public method owns the scratch directory and
 * the log switch; the private one owns the session, which is therefore gone before the directory
 * is removed.
 */
#include "app/LevelValidation.h"

#include "app/GameSession.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game_core/BuildIndex.h"
#include "game_flow/UIManager.h"

#include <cstdlib>

namespace app {
namespace {

// A directory of its own under the system's temporary directory, removed when it goes.
class ScratchDirectory {
public:
    ScratchDirectory() {
        // mkdtemp replaces the six X's in place, so after success the pattern holds the real path.
        // On failure path_ stays empty, which the caller tests.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "knockabout-validate-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchDirectory() {
        // The error_code form reports a failed removal instead of throwing, as a throw from a
        // destructor would end the program.
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same directory a second time.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

std::vector<std::string> LevelValidation::problems(const std::filesystem::path& contentDirectory,
                                                   const engine::services::DeploymentSettings& settings) {
    ScratchDirectory scratch;
    if (scratch.path().empty())
        return {"cannot make a temporary directory to build the levels in"};
    // The game's own diagnostics while the scene starts are not the check's to print; faults still are.
    const bool logging = engine::Log::enabled();
    engine::Log::setEnabled(false);
    // The session inside lives only as long as this call, so its teardown is silent too.
    std::vector<std::string> found = problemsOfLevels(scratch.path(), contentDirectory, settings);
    engine::Log::setEnabled(logging);
    return found;
}

std::vector<std::string>
LevelValidation::problemsOfLevels(const std::filesystem::path& dataDirectory,
                                  const std::filesystem::path& contentDirectory,
                                  const engine::services::DeploymentSettings& settings) {
    GameSession session(dataDirectory, contentDirectory, settings);
    engine::Host& world = session.world();
    if (!world.loadSceneNow(game::buildIndex::GameScene))
        return {"the game scene cannot be built, so its levels cannot be checked"};
    game::UIManager* ui = world.findComponent<game::UIManager>();
    if (!ui)
        return {"the game scene has no UIManager, so it lists no levels"};
    std::vector<std::string> found;
    for (int index = 0; index < static_cast<int>(ui->Levels.size()); ++index) {
        std::vector<std::string> problems = ui->tryLevel(index, game::LevelCheck::Purpose::Content);
        found.insert(found.end(), problems.begin(), problems.end());
        // Out of the physics world before the next level is built where it stood.
        if (engine::SceneObject* built = ui->_templevel.get()) {
            built->setActive(false);
            world.destroy(*built);
            // Cleared so that, if the next level builds nothing, this pass does not destroy the
            // same object twice.
            ui->_templevel = nullptr;
        }
    }
    return found;
}

} // namespace app
