#include "desktop/DesktopApp.h"

#include <gtest/gtest.h>

namespace {

using desktop::DesktopOptions;

TEST(DesktopOptionsTest, ParsesWindowSizes) {
    EXPECT_EQ(DesktopOptions::parseSize("540x960"), glm::ivec2(540, 960));
    EXPECT_EQ(DesktopOptions::parseSize("1x16384"), glm::ivec2(1, 16384));
    for (const char* bad : {"", "540", "540x", "x960", "0x960", "540x-1", "540x960x2", "540 x 960",
                            "+540x960", "540X960", "16385x10", "99999999999x1"})
        EXPECT_EQ(DesktopOptions::parseSize(bad), std::nullopt) << bad;
}

} // namespace
