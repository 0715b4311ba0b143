/*
 * Checks that the PNG writer creates a new regular file but refuses a path that is a symbolic link
 * or a named pipe.
 */
#include "desktop/PngFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

TEST(PngFileTest, APictureIsWrittenOnlyAsARegularFile) {
    testing_support::TempDir dir;
    const std::vector<unsigned char> pixels(2 * 2 * 3, 200);
    ASSERT_TRUE(desktop::PngFile::write((dir / "shot.png").string(), 2, 2, 3, pixels));
    // A PNG signature alone takes 8 bytes, so a larger file holds more than that.
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 8u);

    std::ofstream(dir / "elsewhere.txt") << "keep";
    std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "link.png");
    // Opening a pipe for writing normally blocks until a reader comes, so a writer that did not
    // refuse it could hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0644), 0);
    for (const char* name : {"link.png", "fifo.png"})
        EXPECT_FALSE(desktop::PngFile::write((dir / name).string(), 2, 2, 3, pixels)) << name;
    // Still the 4 bytes of "keep": nothing was written through the link.
    EXPECT_EQ(std::filesystem::file_size(dir / "elsewhere.txt"), 4u);
}

} // namespace
