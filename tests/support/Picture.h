#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <vector>

namespace testing_support {

// An RGB image read from a PNG, for tests that look at screenshots.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    /// Reads a PNG; an empty picture when it cannot.
    static Picture load(const std::filesystem::path& path);
    /// Pixel (x, y) counted from the top left, as the PNG stores it.
    glm::ivec3 at(int x, int y) const;
};

/// Whether every channel of `actual` is within `tolerance` of `expected`.
bool near(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 6);

} // namespace testing_support
