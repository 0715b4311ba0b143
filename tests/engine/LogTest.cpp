/*
 * Checks two limits of the log: how long a line may get and how many faults are kept for showing
 * later. The first test compares captured lines with the text sent; the second marks the running
 * fault count and asks for what came after it.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Log;

TEST(LogTest, AnOverlongLineIsCutOnACharacterBoundaryAndSaysHowMuchItLeftOut) {
    struct Case {
        std::string text;
        size_t kept;
    };
    const std::string e = "\xC3\xA9"; // two bytes
    // In the third case the two-byte character straddles the limit: only its first byte would fit,
    // so the cut falls before it and one byte less is kept.
    for (const Case& c : {Case{std::string(Log::longestLine, 'a'), Log::longestLine},
                          Case{std::string(10'000'000, 'a'), Log::longestLine},
                          Case{std::string(Log::longestLine - 1, 'a') + e + "tail", Log::longestLine - 1}}) {
        engine::LogCapture log;
        Log::warning(c.text);
        const std::string line = log.lines().at(0).text;
        EXPECT_EQ(line.substr(0, c.kept), c.text.substr(0, c.kept));
        if (c.kept == c.text.size())
            EXPECT_EQ(line, c.text);
        else
            EXPECT_EQ(line.substr(c.kept), "... (" + std::to_string(c.text.size() - c.kept) + " more bytes)");
    }
}

TEST(LogTest, FaultsSinceAMarkAreKeptForWhoeverShowsThem) {
    const std::uint64_t mark = Log::faultCount();
    Log::warning("not a fault");
    EXPECT_TRUE(Log::faultsSince(mark).empty());
    Log::fault("first");
    Log::fault(std::string(2 * Log::longestLine, 'x'));
    std::vector<std::string> faults = Log::faultsSince(mark);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "first");
    // The 40 bytes leave room for the note on what was cut.
    EXPECT_LT(faults[1].size(), Log::longestLine + 40);
    for (int i = 0; i < 100; ++i)
        Log::fault("many");
    EXPECT_LE(Log::faultsSince(mark).size(), 8u) << "only the latest few are kept";
    EXPECT_EQ(Log::faultsSince(mark).back(), "many");
}

} // namespace
