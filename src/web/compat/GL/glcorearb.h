// The renderer is written against OpenGL 3.3 core; in the browser the same calls come from
// OpenGL ES 3.0 (WebGL 2), which has every one of them.
#pragma once

#include <GLES3/gl3.h>
