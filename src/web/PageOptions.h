#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace web {

// What the page's address asks of it, from its query: "autoplay=1" plays by itself until "levels"
// levels (default 1) are won, as --autoplay --levels does on the desktop; "physics-steps=N" times
// N physics steps of the benchmark diorama instead of starting the game. Other parameters belong to
// whoever linked the page and are left alone; a value out of its range is named in `problems` and
// its default kept.
struct PageOptions {
    static constexpr int maxLevels = 10000;
    static constexpr int maxPhysicsSteps = 100000; // about two minutes of a blocked tab

    bool autoplay = false;
    int levels = 1;
    int physicsSteps = 0; // 0: start the game
    std::vector<std::string> problems;

    /// The options of a query such as "?autoplay=1&levels=2" (the leading '?' may be left out).
    static PageOptions parse(std::string_view query);
};

} // namespace web
