/*
 * Opens the platform libraries at run time and fills the function pointers the rest of the program
 * calls through. load does the work until it has succeeded once, after which it only returns the
 * stored result; loaded reads that result without opening anything. In the browser there is
 * nothing to open and load simply succeeds.
 */
#include "desktop/internal/PlatformLibraries.h"

#include "desktop/internal/GlFunctions.h"
#include "desktop/internal/SdlFunctions.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace desktop::internal {
namespace {

#ifndef __EMSCRIPTEN__
// A library stays open for the rest of the process, as a linked one would.
void* openLibrary(const char* name, std::string& error) {
    // RTLD_NOW makes an unresolved dependency fail here rather than at some later call, and
    // RTLD_LOCAL keeps the library's symbols out of the lookups of others.
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        error = std::string("cannot load ") + name + ": " + ::dlerror();
    return library;
}

// The pointer is taken by reference, so the lookup fills the shared variable itself; a missing
// function leaves it null.
template <typename Pointer>
bool resolve(void* library, const char* libraryName, const char* name, Pointer& pointer, std::string& error) {
    pointer = reinterpret_cast<Pointer>(::dlsym(library, name));
    if (!pointer)
        error = std::string(libraryName) + " has no " + name;
    return pointer != nullptr;
}

// SDL's own dependencies bring ALSA in; OpenGL is the dispatch library SDL's context feeds.
bool openAll(std::string& error) {
    constexpr const char* sdlName = "libSDL2-2.0.so.0";
    constexpr const char* alsaName = "libasound.so.2";
    constexpr const char* glName = "libOpenGL.so.0";
    void* sdl = openLibrary(sdlName, error);
    // After a failure the later libraries are not tried, so the error still names the first one
    // missing.
    void* alsa = sdl ? openLibrary(alsaName, error) : nullptr;
    void* gl = alsa ? openLibrary(glName, error) : nullptr;
    if (!gl)
        return false;
// Each listed function adds one more condition: glClear becomes a call of resolve with gl, glName,
// the text of its name and the pointer glClear. The chain stops at the first missing function,
// which is the one the error names.
#define KNOCKABOUT_RESOLVE(library, name) &&resolve(library, library##Name, #name, name, error)
#define KNOCKABOUT_RESOLVE_SDL(name) KNOCKABOUT_RESOLVE(sdl, name)
#define KNOCKABOUT_RESOLVE_ALSA(name) KNOCKABOUT_RESOLVE(alsa, name)
#define KNOCKABOUT_RESOLVE_GL(name) KNOCKABOUT_RESOLVE(gl, name)
    return true KNOCKABOUT_SDL_FUNCTIONS(KNOCKABOUT_RESOLVE_SDL)
        KNOCKABOUT_ALSA_FUNCTIONS(KNOCKABOUT_RESOLVE_ALSA) KNOCKABOUT_GL_FUNCTIONS(KNOCKABOUT_RESOLVE_GL);
#undef KNOCKABOUT_RESOLVE_GL
#undef KNOCKABOUT_RESOLVE_ALSA
#undef KNOCKABOUT_RESOLVE_SDL
#undef KNOCKABOUT_RESOLVE
}
#else
bool openAll(std::string&) {
    return true;
}
#endif

// Only success is remembered, so a load after a failure tries everything again.
bool loadedOnce = false;

} // namespace

bool PlatformLibraries::load(std::string& error) {
    if (!loadedOnce)
        loadedOnce = openAll(error);
    return loadedOnce;
}

bool PlatformLibraries::loaded() {
    return loadedOnce;
}

} // namespace desktop::internal
