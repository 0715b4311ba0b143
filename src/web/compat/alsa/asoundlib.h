// A browser has no ALSA: the audio device's quiet error handler has nothing to quiet there.
#pragma once

using snd_lib_error_handler_t = void (*)(const char* file, int line, const char* function, int error,
                                         const char* format, ...);

inline int snd_lib_error_set_handler(snd_lib_error_handler_t) {
    return 0;
}
