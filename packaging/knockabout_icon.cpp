// Writes the game's icon as a PNG: knockabout_icon SIDE FILE. The installation runs it for each
// icon size it ships.
#include "desktop/AppIcon.h"
#include "desktop/PngFile.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int side = argc == 3 ? std::atoi(argv[1]) : 0;
    if (side < 16 || side > 1024) {
        std::fprintf(stderr, "usage: knockabout_icon SIDE FILE (SIDE 16 to 1024)\n");
        return 2;
    }
    if (!desktop::PngFile::write(argv[2], side, side, 4, desktop::AppIcon::pixels(side))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
