// Writes the game's icon as a PNG: knockabout_icon SIDE FILE. The installation runs it for each
// icon size it ships.
#include "desktop/AppIcon.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
    int side = argc == 3 ? std::atoi(argv[1]) : 0;
    if (side < 16 || side > 1024) {
        std::fprintf(stderr, "usage: knockabout_icon SIDE FILE (SIDE 16 to 1024)\n");
        return 2;
    }
    std::vector<unsigned char> rgba = desktop::AppIcon::pixels(side);
    if (!stbi_write_png(argv[2], side, side, 4, rgba.data(), side * 4)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
