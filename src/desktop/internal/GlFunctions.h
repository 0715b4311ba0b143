#pragma once

// The OpenGL functions the renderer calls. On the desktop each name below is a pointer in namespace
// desktop, which the renderer's unqualified calls reach before the library's own declaration;
// PlatformLibraries fills them when the first window opens, so a run without a window never maps
// the GL library. A function missing from the list fails to link, since nothing links GL itself.
// The browser links its GL, and the calls go to it directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "desktop/internal/PlatformPointer.h"

#ifndef __EMSCRIPTEN__
// clang-format off
#define KNOCKABOUT_GL_FUNCTIONS(X) \
    X(glActiveTexture) X(glAttachShader) X(glBindBuffer) X(glBindFramebuffer) X(glBindTexture)           \
    X(glBindVertexArray) X(glBlendFunc) X(glBufferData) X(glCheckFramebufferStatus) X(glClear)           \
    X(glClearColor) X(glColorMask) X(glCompileShader) X(glCreateProgram) X(glCreateShader)               \
    X(glDeleteBuffers) X(glDeleteFramebuffers) X(glDeleteProgram) X(glDeleteShader) X(glDeleteTextures)  \
    X(glDeleteVertexArrays) X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDrawArrays) X(glDrawBuffers)  \
    X(glDrawElementsInstanced) X(glEnable) X(glEnableVertexAttribArray) X(glFramebufferTexture2D)        \
    X(glGenBuffers) X(glGenFramebuffers) X(glGenTextures) X(glGenVertexArrays) X(glGetProgramInfoLog)    \
    X(glGetProgramiv) X(glGetShaderInfoLog) X(glGetShaderiv) X(glGetUniformLocation) X(glLinkProgram)    \
    X(glPixelStorei) X(glPolygonOffset) X(glReadBuffer) X(glReadPixels) X(glScissor) X(glShaderSource)   \
    X(glStencilFunc) X(glStencilOp) X(glTexImage2D) X(glTexParameteri) X(glUniform1f) X(glUniform1i)     \
    X(glUniform2fv) X(glUniform3fv) X(glUniform4fv) X(glUniformMatrix4fv) X(glUseProgram)                \
    X(glVertexAttribDivisor) X(glVertexAttribPointer) X(glViewport)
// clang-format on

namespace desktop {
KNOCKABOUT_GL_FUNCTIONS(KNOCKABOUT_PLATFORM_POINTER)
} // namespace desktop
#endif
