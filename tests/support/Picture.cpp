/*
 * Decodes an image file into packed RGB bytes with a private copy of stb_image and compares pixels
 * with a tolerance.
 */
#include "support/Picture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace testing_support {

Picture Picture::load(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    // The final 3 asks for three channels whatever the file holds; `channels` gets the file's own
    // count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (data) {
        picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
        stbi_image_free(data);
    }
    return picture;
}

glm::ivec3 Picture::at(int x, int y) const {
    // Rows are stored top to bottom without padding: at width 4, pixel (1, 2) starts at byte 27.
    // The caller must keep x and y inside the picture.
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

bool near(glm::ivec3 actual, glm::ivec3 expected, int tolerance) {
    glm::ivec3 off = glm::abs(actual - expected);
    return off.x <= tolerance && off.y <= tolerance && off.z <= tolerance;
}

} // namespace testing_support
