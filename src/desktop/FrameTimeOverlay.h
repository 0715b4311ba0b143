#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

class OverlayMesh;
class TextRenderer;

// What one frame cost, as the window loop measured it.
struct FrameSample {
    double frameSeconds = 0.0;            // from the start of the previous frame to the start of this one
    double workSeconds = 0.0;             // simulating and drawing, without waiting for the next frame
    std::optional<double> physicsSeconds; // only where the world has a physics stage
    int drawCalls = 0;
    // The previous frame's buffer swap, which waits for a software renderer to finish drawing (and
    // for the display where swaps wait for it): the part of a frame that the work leaves out.
    std::optional<double> swapSeconds;
};

// The frame-time readout F3 shows in the bottom left corner of the game area, above a banner.
// The figures are averages over half a second's frames, so they can be read while they change.
class FrameTimeOverlay {
public:
    static constexpr int framesPerReading = 30;

    /// Shows or hides the readout.
    void toggle() { visible_ = !visible_; }
    /// Whether the readout shows.
    bool visible() const { return visible_; }
    /// Adds one frame's costs; every `framesPerReading` frames the reading changes.
    void record(const FrameSample& sample);
    /// The lines of the current reading; empty before the first full reading.
    const std::vector<std::string>& lines() const { return lines_; }
    /// Adds the readout to `mesh` (canvas pixels) when it shows.
    void paint(OverlayMesh& mesh, const TextRenderer& text) const;

private:
    bool visible_ = false;
    int frames_ = 0;
    int physicsFrames_ = 0;
    int swapFrames_ = 0;
    FrameSample sum_;
    std::vector<std::string> lines_;
};

} // namespace desktop
