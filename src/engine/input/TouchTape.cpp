/*
 * Puts the touches a run is fed into a file of JSON lines and reads such a file back to feed a
 * later run. The recorder writes the screen line with the first frame it is fed, then each touch
 * scaled to that screen, and the end line on destruction. Loading checks the tape line by line and
 * groups the touches by ascending frame; the replayer then walks those groups with a cursor that
 * only moves forward, so frames must be asked for in ascending order.
 */
#include "engine/input/TouchTape.h"

#include "engine/Log.h"
#include "engine/internal/JsonReader.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace touch_tape {

// Indexed by the numeric value of a TouchPhase, which phaseNamed casts back from the index, so the
// order here must be that of the enumerators.
constexpr std::array<const char*, 5> phaseNames{"Began", "Moved", "Stationary", "Ended", "Cancelled"};

const char* phaseName(TouchPhase phase) {
    return phaseNames.at(static_cast<size_t>(phase));
}

std::optional<TouchPhase> phaseNamed(std::string_view name) {
    for (size_t i = 0; i < phaseNames.size(); ++i)
        if (name == phaseNames[i])
            return static_cast<TouchPhase>(i);
    return std::nullopt;
}

} // namespace touch_tape

TouchRecorder::TouchRecorder(const std::filesystem::path& file, TouchFeed* source)
    : file_(file), out_(file, OutputFile::Mode::Replace), source_(source) {
    if (!out_.ok())
        error_ = file.string() + ": cannot be written: " + out_.error();
}

TouchRecorder::~TouchRecorder() {
    // framesFed_ is the highest frame fed plus one, so a run fed frames 0 to 9 ends its tape with
    // {"end":10}.
    write(nlohmann::json{{"end", framesFed_}}.dump() + '\n');
}

// Each frame's lines go out in one write, so a run that is killed keeps its tape up to then.
std::span<const Touch> TouchRecorder::frameTouches(long frame, std::span<const Touch> live,
                                                   glm::vec2 screenSize) {
    std::span<const Touch> touches = source_ ? source_->frameTouches(frame, live, screenSize) : live;
    framesFed_ = std::max(framesFed_, frame + 1);
    std::string lines;
    if (!tapeScreen_) {
        tapeScreen_ = screenSize;
        lines = nlohmann::json{{"screen", {screenSize.x, screenSize.y}}}.dump() + '\n';
    }
    // With a tape screen of 1080x1920 and a current one of 540x960 the factor is 2, so a touch at
    // (100, 50) is taped as (200, 100); the caller still gets it unscaled.
    glm::vec2 toTape = *tapeScreen_ / screenSize;
    for (const Touch& touch : touches) {
        glm::vec2 position = touch.position * toTape;
        lines += nlohmann::json{{"frame", frame},
                                {"finger", touch.fingerId},
                                {"phase", touch_tape::phaseName(touch.phase)},
                                {"x", position.x},
                                {"y", position.y}}
                     .dump() +
                 '\n';
    }
    if (!lines.empty())
        write(lines);
    return touches;
}

// A tape that cannot be written is reported once; the run goes on without it.
void TouchRecorder::write(const std::string& lines) {
    if (!out_.ok() || out_.write(lines))
        return;
    error_ = file_.string() + ": cannot be written: " + out_.error();
    Log::fault(error_ + "; the touch tape stops here");
    out_.close();
}

namespace {

// A tape of an hour at 60 frames with ten fingers down stays well inside this.
constexpr internal::JsonReader::Limits tapeLimits{256u << 20, 4};

// One touch line, or a message saying what is wrong with it.
std::optional<std::string> readTouch(const nlohmann::json& line, long& frame, Touch& touch) {
    // Each key is checked with contains() before it is read because operator[] on a const object
    // must not be given a missing key.
    if (!line.is_object() || !line.contains("frame") || !line["frame"].is_number_integer() ||
        !line.contains("finger") || !line["finger"].is_number_integer() || !line.contains("x") ||
        !line["x"].is_number() || !line.contains("y") || !line["y"].is_number() || !line.contains("phase") ||
        !line["phase"].is_string())
        return "expected {\"frame\", \"finger\", \"phase\", \"x\", \"y\"}";
    auto phase = touch_tape::phaseNamed(line["phase"].get<std::string>());
    if (!phase)
        return "unknown phase " + internal::JsonReader::excerpt(line["phase"]);
    frame = line["frame"].get<long>();
    touch = {line["finger"].get<int>(), {line["x"].get<float>(), line["y"].get<float>()}, *phase};
    return std::nullopt;
}

// The end line, {"end": frames}, or nothing when `line` is not one.
std::optional<long> readEnd(const nlohmann::json& line) {
    if (!line.is_object() || line.size() != 1 || !line.contains("end") || !line["end"].is_number_integer())
        return std::nullopt;
    return line["end"].get<long>();
}

std::optional<glm::vec2> readScreen(const nlohmann::json& line) {
    if (!line.is_object() || !line.contains("screen"))
        return std::nullopt;
    const nlohmann::json& screen = line["screen"];
    // Both sides must be above zero because replaying divides by them.
    if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number() || !screen[1].is_number() ||
        screen[0].get<float>() <= 0.0f || screen[1].get<float>() <= 0.0f)
        return std::nullopt;
    return glm::vec2(screen[0].get<float>(), screen[1].get<float>());
}

} // namespace

std::unique_ptr<TouchReplayer> TouchReplayer::load(const std::filesystem::path& file, std::string& error) {
    internal::JsonReader::Result unread;
    const auto tape = internal::JsonReader::readText(file, tapeLimits.maxBytes, unread);
    if (!tape) {
        error = file.string() + ": cannot be read: " + unread.error;
        return nullptr;
    }
    std::istringstream in(*tape);
    auto replayer = std::unique_ptr<TouchReplayer>(new TouchReplayer());
    std::optional<glm::vec2> recordedScreen;
    long lineNumber = 0;
    for (std::string text; std::getline(in, text);) {
        ++lineNumber;
        auto fail = [&](const std::string& message) {
            error = file.string() + ":" + std::to_string(lineNumber) + ": " + message;
            return nullptr;
        };
        // Text that does not parse becomes a null value, which readScreen and readTouch turn down
        // with their own message.
        auto parsed = internal::JsonReader::parse(text, tapeLimits);
        const nlohmann::json line = parsed ? std::move(*parsed.document) : nlohmann::json();
        if (lineNumber == 1) {
            recordedScreen = readScreen(line);
            if (!recordedScreen)
                return fail("expected {\"screen\": [width, height]} first");
            continue;
        }
        auto& frames = replayer->frames_;
        // Checked before readEnd, so a second end line is refused as well.
        if (replayer->end_)
            return fail("nothing may follow the end line");
        if (auto end = readEnd(line)) {
            // Frames count from 0: with the last touch on frame 12 the end must be at least 13.
            if (*end < (frames.empty() ? 0 : frames.back().frame + 1))
                return fail("the end, frame " + std::to_string(*end) + ", comes before the last touch");
            replayer->end_ = end;
            continue;
        }
        long frame = 0;
        Touch touch;
        if (auto problem = readTouch(line, frame, touch))
            return fail(*problem);
        // A repeated frame number joins the entry of that frame and a lower one is refused, which
        // keeps frames_ strictly ascending for the cursor in frameTouches.
        if (!frames.empty() && frame < frames.back().frame)
            return fail("frame " + std::to_string(frame) + " comes after frame " +
                        std::to_string(frames.back().frame));
        if (frames.empty() || frames.back().frame != frame)
            frames.push_back({frame, {}});
        frames.back().touches.push_back(touch);
    }
    if (!recordedScreen) {
        error = file.string() + ": empty, expected {\"screen\": [width, height]} first";
        return nullptr;
    }
    replayer->tapeScreen_ = *recordedScreen;
    return replayer;
}

std::span<const Touch> TouchReplayer::frameTouches(long frame, std::span<const Touch>, glm::vec2 screenSize) {
    // Updated before the early return so that ended() also advances over frames without touches;
    // with an end of 10 it turns true at frame 9.
    fedUpTo_ = std::max(fedUpTo_, frame);
    // With touches on frames 3 and 7, asking for 5 moves next_ to the entry of 7 and returns
    // nothing; that entry then waits for its frame.
    while (next_ < frames_.size() && frames_[next_].frame < frame)
        ++next_;
    if (next_ == frames_.size() || frames_[next_].frame != frame)
        return {};
    // Scaled in a copy, so the taped positions stay as recorded if the same frame is asked for
    // again.
    scaled_ = frames_[next_].touches;
    for (Touch& touch : scaled_)
        touch.position *= screenSize / tapeScreen_;
    return scaled_;
}

} // namespace engine
