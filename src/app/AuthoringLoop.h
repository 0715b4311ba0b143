#pragma once

#include "app/ContentWatcher.h"
#include "engine/Log.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace app {

class GameSession;

// The level author's loop in the window: the game plays the one level it was started on, a change
// to any file under the content directory or a press of F5 reloads it in place from fresh copies
// of the files (within the watcher's poll and one frame), and the faults logged while it was
// loading are shown over the game when the level could not be built.
class AuthoringLoop {
public:
    AuthoringLoop(GameSession& session, const std::filesystem::path& contentDirectory);

    /// Asks for a reload at the end of the next frame (F5).
    void requestReload() { reloadRequested_ = true; }
    /// Between two frames: reloads when asked to or when the content changed.
    void betweenFrames();
    /// What to show over the game: the faults of the last load when it left no level standing.
    std::vector<std::string> notices() const;

private:
    GameSession& session_;
    ContentWatcher watcher_;
    std::atomic<bool> reloadRequested_{false};
    std::unique_ptr<engine::LogCapture> faults_;
};

} // namespace app
