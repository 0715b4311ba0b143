#pragma once

#include <string>
#include <vector>

namespace desktop {

// Writes images as PNG files, for screenshots and the installed icons.
class PngFile {
public:
    /// Writes `pixels` (`channels` bytes each, 3 RGB or 4 RGBA, rows top first) to `path`; false if it
    /// cannot.
    static bool write(const std::string& path, int width, int height, int channels,
                      const std::vector<unsigned char>& pixels);
};

} // namespace desktop
