#include "desktop/PngFile.h"

#include "engine/OutputFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace desktop {

// Encoded in memory and written as the game writes every file: never through a link, never
// waiting on a FIFO.
bool PngFile::write(const std::string& path, int width, int height, int channels,
                    const std::vector<unsigned char>& pixels) {
    std::string encoded;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &encoded, width, height, channels, pixels.data(), width * channels) ==
        0)
        return false;
    engine::OutputFile file(path, engine::OutputFile::Mode::Replace);
    return file.write(encoded);
}

} // namespace desktop
