#pragma once

#include <vector>

namespace desktop {

// The game's icon, drawn from shapes at any size: a ragdoll knocked sideways by a yellow burst,
// standing on green ground in a rounded blue tile. The window shows it and the installation
// writes it out, so no image file ships.
class AppIcon {
public:
    /// The icon as `side` x `side` RGBA pixels, top row first, corners transparent.
    static std::vector<unsigned char> pixels(int side);
};

} // namespace desktop
