/*
 * Feeds texts to the two parsers, which must take the whole text and give nullopt for the
 * malformed and out of range ones.
 */
#include "desktop/DesktopApp.h"

#include <gtest/gtest.h>

namespace {

using desktop::DesktopOptions;

TEST(DesktopOptionsTest, ParsesWindowSizes) {
    EXPECT_EQ(DesktopOptions::parseSize("540x960"), glm::ivec2(540, 960));
    EXPECT_EQ(DesktopOptions::parseSize("1x16384"), glm::ivec2(1, 16384));
    // The last one is too big for a 32-bit int and has to be rejected, not wrapped.
    for (const char* bad : {"", "540", "540x", "x960", "0x960", "540x-1", "540x960x2", "540 x 960",
                            "+540x960", "540X960", "16385x10", "99999999999x1"})
        EXPECT_EQ(DesktopOptions::parseSize(bad), std::nullopt) << bad;
}

TEST(DesktopOptionsTest, ParsesSafeAreaInsets) {
    EXPECT_EQ(DesktopOptions::parseInsets("0,47,0,34"), (engine::ScreenInsets{0, 47, 0, 34}));
    // An inset may be 0, unlike a window side; 16384 is the largest of both.
    EXPECT_EQ(DesktopOptions::parseInsets("16384,0,1,2"), (engine::ScreenInsets{16384, 0, 1, 2}));
    for (const char* bad : {"", "0,47,0", "0,47,0,34,5", "0,47,0,", ",47,0,34", "0,-1,0,0", "0,4.5,0,0",
                            "0 ,47,0,34", "0,47,0,16385", "a,b,c,d"})
        EXPECT_EQ(DesktopOptions::parseInsets(bad), std::nullopt) << bad;
}

} // namespace
