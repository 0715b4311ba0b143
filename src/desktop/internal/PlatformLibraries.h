#pragma once

#include <string>

namespace desktop::internal {

// Opens SDL, ALSA and OpenGL and fills the pointers of SdlFunctions.h and GlFunctions.h, once per
// process, when the first window opens. Until then none of them is mapped: a headless run, a
// command that only looks and the tests that draw nothing start without them.
class PlatformLibraries {
public:
    /// Opens the libraries on the first call; false, with the library or function that is missing,
    /// when one cannot be had (then nothing of them may be called). Always true in the browser.
    static bool load(std::string& error);
    /// Whether load() has succeeded.
    static bool loaded();
};

} // namespace desktop::internal
