#include "desktop/PngFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace desktop {

bool PngFile::write(const std::string& path, int width, int height, int channels,
                    const std::vector<unsigned char>& pixels) {
    return stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels) != 0;
}

} // namespace desktop
