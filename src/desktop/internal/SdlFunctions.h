#pragma once

// The SDL and ALSA functions the window layer calls. On the desktop each name below is a pointer in
// namespace desktop, which the window layer's unqualified calls reach before SDL's own declaration;
// PlatformLibraries fills them when the first window opens, so a run without a window never maps
// SDL and the tens of libraries it needs (X11, Wayland, PulseAudio, codecs). A function missing from
// the list fails to link, since nothing links SDL itself. The browser links its SDL, and the calls
// go to it directly.
#include <SDL.h>
#include <alsa/asoundlib.h>

#include "desktop/internal/PlatformPointer.h"

#ifndef __EMSCRIPTEN__
// clang-format off
#define KNOCKABOUT_SDL_FUNCTIONS(X) \
    X(SDL_CloseAudioDevice) X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_CreateWindow)                 \
    X(SDL_DestroyWindow) X(SDL_DisableScreenSaver) X(SDL_EnableScreenSaver) X(SDL_FreeSurface)        \
    X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext) X(SDL_GL_GetDrawableSize) X(SDL_GL_SetAttribute)  \
    X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow) X(SDL_GetError) X(SDL_GetPerformanceCounter)       \
    X(SDL_GetPerformanceFrequency) X(SDL_GetWindowDisplayMode) X(SDL_GetWindowFlags)                  \
    X(SDL_GetWindowSize) X(SDL_Init) X(SDL_InitSubSystem) X(SDL_IsScreenSaverEnabled)                 \
    X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) X(SDL_PollEvent) X(SDL_Quit) X(SDL_QuitSubSystem)  \
    X(SDL_SetHint) X(SDL_SetWindowFullscreen) X(SDL_SetWindowIcon) X(SDL_SetWindowMinimumSize)        \
    X(SDL_SetWindowSize)
// clang-format on
#define KNOCKABOUT_ALSA_FUNCTIONS(X) X(snd_lib_error_set_handler)

namespace desktop {
KNOCKABOUT_SDL_FUNCTIONS(KNOCKABOUT_PLATFORM_POINTER)
KNOCKABOUT_ALSA_FUNCTIONS(KNOCKABOUT_PLATFORM_POINTER)
} // namespace desktop
#endif
