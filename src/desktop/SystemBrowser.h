#pragma once

#include <string>

namespace desktop {

// Opens a web page where the player sees it: a new tab in the browser build, the system browser
// (xdg-open, started directly with the address as its one argument, never through a shell) on the
// desktop. The caller passes only checked web addresses.
class SystemBrowser {
public:
    static void open(const std::string& address);
};

} // namespace desktop
