#pragma once

#include "engine/input/TouchFeed.h"

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The touches of a run as a file of JSON lines. The first line is {"screen": [width, height]},
// the game area the positions were taken on; then one line per touch, in frame order:
// {"frame": 12, "finger": 0, "phase": "Began", "x": 540, "y": 700}. A frame without touches has
// no line.
namespace touch_tape {
/// The name of `phase` in a tape ("Began", "Moved", "Stationary", "Ended", "Cancelled").
const char* phaseName(TouchPhase phase);
/// The phase called `name`, or nothing.
std::optional<TouchPhase> phaseNamed(std::string_view name);
} // namespace touch_tape

// Writes the touches a run is fed to a tape: the live ones, or those of `source` when given
// (a replay or a player program), and passes them on. The tape keeps the game area of its first
// frame; touches of later frames are scaled to it should the area change.
class TouchRecorder final : public TouchFeed {
public:
    /// Records into `file`, replacing it; check ok() after.
    explicit TouchRecorder(const std::filesystem::path& file, TouchFeed* source = nullptr);

    /// Whether the file could be written; when not, error() says why.
    bool ok() const { return static_cast<bool>(out_); }
    const std::string& error() const { return error_; }

    std::span<const Touch> frameTouches(long frame, std::span<const Touch> live,
                                        glm::vec2 screenSize) override;

private:
    std::ofstream out_;
    std::string error_;
    TouchFeed* source_;
    std::optional<glm::vec2> tapeScreen_;
};

// Feeds the touches of a tape in place of the live ones, scaled to the current game area.
class TouchReplayer final : public TouchFeed {
public:
    /// Reads `file`; nothing, with `error` naming the file and line, when it cannot be read.
    static std::unique_ptr<TouchReplayer> load(const std::filesystem::path& file, std::string& error);

    std::span<const Touch> frameTouches(long frame, std::span<const Touch> live,
                                        glm::vec2 screenSize) override;
    /// The last frame that has touches, or -1 for an empty tape.
    long lastFrame() const { return frames_.empty() ? -1 : frames_.back().frame; }

private:
    struct Frame {
        long frame;
        std::vector<Touch> touches;
    };

    glm::vec2 tapeScreen_{1.0f};
    std::vector<Frame> frames_;
    size_t next_ = 0;
    std::vector<Touch> scaled_;
};

} // namespace engine
