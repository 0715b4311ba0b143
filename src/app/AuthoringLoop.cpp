#include "app/AuthoringLoop.h"

#include "app/GameSession.h"
#include "game_core/BuildIndex.h"
#include "game_flow/UIManager.h"

namespace app {

AuthoringLoop::AuthoringLoop(GameSession& session, const std::filesystem::path& contentDirectory)
    : session_(session), watcher_(contentDirectory), faults_(std::make_unique<engine::LogCapture>()) {}

void AuthoringLoop::betweenFrames() {
    const bool changed = watcher_.takeChange();
    if (!changed && !reloadRequested_.exchange(false))
        return;
    engine::Log::info(changed ? "the content changed; reloading the level" : "reloading the level");
    faults_.reset(); // one capture at a time: the old one goes first
    faults_ = std::make_unique<engine::LogCapture>();
    session_.reloadGameScene();
}

std::vector<std::string> AuthoringLoop::notices() const {
    engine::Host& world = session_.world();
    const game::UIManager* ui = world.findComponent<game::UIManager>();
    const bool levelMissing = world.sceneIndex() == game::buildIndex::GameScene && ui && !ui->_templevel;
    if (!world.sceneLoadFailed() && !levelMissing)
        return {};
    std::vector<std::string> lines;
    // The content's own faults name their file; the window's (no sound card, say) are not the level's.
    for (const engine::LogLine& line : faults_->lines())
        if (line.level == engine::LogLevel::Fault &&
            (line.text.find(".json") != std::string::npos || line.text.starts_with("the game scene")))
            lines.push_back(line.text);
    return lines;
}

} // namespace app
