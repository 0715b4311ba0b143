/*
 * Averages the costs of a batch of frames and paints them as a small panel of text. record() adds
 * each sample to a running sum and, when the batch is full, formats the lines and clears the sum;
 * paint() only reads those lines, so the panel holds the last reading while the next batch
 * gathers.
 */
#include "desktop/FrameTimeOverlay.h"

#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace desktop {
namespace {

constexpr float fontSize = 38.0f;
constexpr float margin = 24.0f;
// The top corners hold the level's label, counters and buttons; the bottom left above a banner
// strip is free.
constexpr float bottom = 200.0f;
constexpr float padding = 14.0f;
const glm::vec4 panelColor{0.0f, 0.0f, 0.0f, 0.6f};
const glm::vec4 textColor{0.85f, 1.0f, 0.85f, 1.0f};

// Writes one line of the reading into `line`, whose memory a later reading reuses.
__attribute__((format(printf, 2, 3))) void setLine(std::string& line, const char* format, ...) {
    // A line longer than 63 characters is cut short, not overrun.
    char text[64];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    line.assign(text);
}

} // namespace

void FrameTimeOverlay::record(const FrameSample& sample) {
    sum_.frameSeconds += sample.frameSeconds;
    sum_.workSeconds += sample.workSeconds;
    // Optional costs keep their own frame counts: 10 samples of 2 ms in a batch of 30 read 2 ms,
    // not 0.67.
    if (sample.physicsSeconds) {
        sum_.physicsSeconds = sum_.physicsSeconds.value_or(0.0) + *sample.physicsSeconds;
        ++physicsFrames_;
    }
    if (sample.swapSeconds) {
        sum_.swapSeconds = sum_.swapSeconds.value_or(0.0) + *sample.swapSeconds;
        ++swapFrames_;
    }
    // The latest sample's count, not a sum or an average.
    sum_.drawCalls = sample.drawCalls;
    if (++frames_ < framesPerReading)
        return;

    const double frame = sum_.frameSeconds / frames_;
    // Must match the number of setLine calls below, which index without a check.
    lines_.resize(3 + (sum_.physicsSeconds ? 1 : 0) + (sum_.swapSeconds ? 1 : 0));
    size_t line = 0;
    setLine(lines_[line++], "frame %.2f ms (%.0f fps)", frame * 1000.0, frame > 0.0 ? 1.0 / frame : 0.0);
    setLine(lines_[line++], "work %.2f ms", sum_.workSeconds / frames_ * 1000.0);
    if (sum_.swapSeconds)
        setLine(lines_[line++], "swap %.2f ms", *sum_.swapSeconds / swapFrames_ * 1000.0);
    if (sum_.physicsSeconds)
        setLine(lines_[line++], "physics %.2f ms", *sum_.physicsSeconds / physicsFrames_ * 1000.0);
    setLine(lines_[line], "draw calls %d", sum_.drawCalls);
    // Also empties the optional sums, so their lines vanish after a batch without them.
    sum_ = {};
    frames_ = physicsFrames_ = swapFrames_ = 0;
}

void FrameTimeOverlay::paint(OverlayMesh& mesh, const TextRenderer& text) const {
    if (!visible_ || lines_.empty())
        return;
    float width = 0.0f;
    for (const std::string& line : lines_)
        width = std::max(width, text.lineWidth(line, fontSize));
    const float lineHeight = text.lineHeight(fontSize);
    const float height = lineHeight * static_cast<float>(lines_.size());
    const glm::vec2 corner = mesh.safeArea().min;
    // y grows upwards, so the panel's own height is added to put its lower edge at `bottom` above
    // the safe area.
    const glm::vec2 topLeft{corner.x + margin, corner.y + bottom + height + 2.0f * padding};
    mesh.addRect({topLeft.x, topLeft.y - height - 2.0f * padding},
                 {topLeft.x + width + 2.0f * padding, topLeft.y}, panelColor);
    for (size_t i = 0; i < lines_.size(); ++i) {
        // Each line in a box of its own width, so the centred layout sets it flush left.
        glm::vec2 max{topLeft.x + padding + text.lineWidth(lines_[i], fontSize),
                      topLeft.y - padding - lineHeight * static_cast<float>(i)};
        text.addCentred(mesh, lines_[i], {topLeft.x + padding, max.y - lineHeight}, max, fontSize, textColor);
    }
}

} // namespace desktop
