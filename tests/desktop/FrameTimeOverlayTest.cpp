/*
 * Feeds the overlay made-up frame samples and checks the text lines and mesh vertices that come
 * out. Samples gather until framesPerReading of them make one reading, and only then do the lines
 * change, so a test has to record a whole batch before it looks. Painting also needs the overlay
 * toggled on.
 */
#include "desktop/FrameTimeOverlay.h"
#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"

#include <gtest/gtest.h>

namespace {

using desktop::FrameSample;
using desktop::FrameTimeOverlay;

// Records exactly one reading. The first frame can differ from the rest, which shows whether a
// line averages over every frame or only over those that carry the value.
void recordReading(FrameTimeOverlay& overlay, FrameSample first, FrameSample other) {
    overlay.record(first);
    for (int i = 1; i < FrameTimeOverlay::framesPerReading; ++i)
        overlay.record(other);
}

TEST(FrameTimeOverlayTest, AReadingAveragesItsFramesAndOmitsPhysicsWithoutAPhysicsStage) {
    FrameTimeOverlay overlay;
    overlay.record({0.02, 0.004, std::nullopt, 5});
    EXPECT_TRUE(overlay.lines().empty()) << "no reading before a full half second";
    for (int i = 1; i < FrameTimeOverlay::framesPerReading; ++i)
        overlay.record({0.02, 0.004, std::nullopt, 7});
    EXPECT_EQ(overlay.lines(),
              (std::vector<std::string>{"frame 20.00 ms (50 fps)", "work 4.00 ms", "draw calls 7"}));
}

TEST(FrameTimeOverlayTest, PhysicsTimeShowsWhenTheWorldHasAPhysicsStage) {
    FrameTimeOverlay overlay;
    // The first frame has no physics time, so the 1 ms of the others must not be thinned by
    // counting it.
    recordReading(overlay, {0.0, 0.0, std::nullopt, 1}, {0.01, 0.003, 0.001, 12});
    EXPECT_EQ(overlay.lines().at(2), "physics 1.00 ms") << "averaged over the frames that had one";
    recordReading(overlay, {0.01, 0.002, std::nullopt, 3}, {0.01, 0.002, std::nullopt, 3});
    EXPECT_EQ(overlay.lines().size(), 3u) << "each reading starts afresh";
}

TEST(FrameTimeOverlayTest, TheSwapShowsAfterTheWorkOnceFramesMeasureIt) {
    FrameTimeOverlay overlay;
    // Over 30 frames, 29 x 40 / 30 gives 38.67 ms and 29 x 10 / 30 gives 9.67 ms, while swap and
    // physics divide by 29 and keep their full values.
    recordReading(overlay, {0.0, 0.0, std::nullopt, 1}, {0.04, 0.01, 0.001, 12, 0.02});
    EXPECT_EQ(overlay.lines(),
              (std::vector<std::string>{"frame 38.67 ms (26 fps)", "work 9.67 ms", "swap 20.00 ms",
                                        "physics 1.00 ms", "draw calls 12"}))
        << "the first frame, which swapped nothing before it, counts in the frame and the work alone";
}

TEST(FrameTimeOverlayTest, PaintsOnlyWhenShown) {
    desktop::TextRenderer text;
    if (!text.loaded())
        GTEST_SKIP() << text.error();
    FrameTimeOverlay overlay;
    recordReading(overlay, {0.016, 0.002, std::nullopt, 4}, {0.016, 0.002, std::nullopt, 4});
    desktop::OverlayMesh mesh;
    // A reading is ready here, so the empty mesh shows that the overlay starts hidden.
    overlay.paint(mesh, text);
    EXPECT_TRUE(mesh.vertices().empty());
    overlay.toggle();
    overlay.paint(mesh, text);
    ASSERT_FALSE(mesh.vertices().empty());
    // The bottom left corner, clear of the label and buttons at the top and of a banner strip.
    for (const auto& vertex : mesh.vertices())
        EXPECT_TRUE(vertex.position.x < 540.0f && vertex.position.y > 170.0f && vertex.position.y < 960.0f)
            << vertex.position.x << ", " << vertex.position.y;
}

} // namespace
