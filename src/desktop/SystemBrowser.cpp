#include "desktop/SystemBrowser.h"

#include "engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#endif

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace desktop {

#ifdef __EMSCRIPTEN__

void SystemBrowser::open(const std::string& address) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
}

#else

// The child is reaped on a thread of its own, so the frame never waits for the browser to start.
void SystemBrowser::open(const std::string& address) {
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        engine::Log::error("cannot start xdg-open for " + address + ": " + std::strerror(failed));
        return;
    }
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

#endif

} // namespace desktop
