#pragma once

#include "engine/OutputFile.h"
#include "engine/input/TouchFeed.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The touches of a run as a file of JSON lines. The first line is {"screen": [width, height]},
// the game area the positions were taken on; then one line per touch, in frame order:
// {"frame": 12, "finger": 0, "phase": "Began", "x": 540, "y": 700}. A frame without touches has
// no line. A run that ended (rather than was killed) closes its tape with {"end": frames}, the
// number of frames it played; a tape without that line replays until the run is stopped.
namespace touch_tape {
/// The name of `phase` in a tape ("Began", "Moved", "Stationary", "Ended", "Cancelled").
const char* phaseName(TouchPhase phase);
/// The phase called `name`, or nothing.
std::optional<TouchPhase> phaseNamed(std::string_view name);
} // namespace touch_tape

// Writes the touches a run is fed to a tape: the live ones, or those of `source` when given
// (a replay or a player program), and passes them on. The tape keeps the game area of its first
// frame; touches of later frames are scaled to it should the area change. The tape's end line is
// written when the recorder is destroyed.
class TouchRecorder final : public TouchFeed {
public:
    /// Records into `file`, replacing it; check ok() after.
    explicit TouchRecorder(const std::filesystem::path& file, TouchFeed* source = nullptr);
    ~TouchRecorder() override;
    TouchRecorder(const TouchRecorder&) = delete;
    TouchRecorder& operator=(const TouchRecorder&) = delete;

    /// Whether the file could be written so far; when not, error() says why.
    bool ok() const { return out_.ok(); }
    const std::string& error() const { return error_; }

    std::span<const Touch> frameTouches(long frame, std::span<const Touch> live,
                                        glm::vec2 screenSize) override;

private:
    void write(const std::string& lines);

    std::filesystem::path file_;
    OutputFile out_;
    std::string error_;
    TouchFeed* source_;
    std::optional<glm::vec2> tapeScreen_;
    long framesFed_ = 0;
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
    /// The number of frames the recorded run played, when its tape says.
    std::optional<long> end() const { return end_; }
    /// Whether every frame of the recorded run has been fed.
    bool ended() const { return end_ && fedUpTo_ + 1 >= *end_; }

private:
    struct Frame {
        long frame;
        std::vector<Touch> touches;
    };

    glm::vec2 tapeScreen_{1.0f};
    std::vector<Frame> frames_;
    std::optional<long> end_;
    long fedUpTo_ = -1;
    size_t next_ = 0;
    std::vector<Touch> scaled_;
};

} // namespace engine
