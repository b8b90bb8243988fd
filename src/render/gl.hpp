#pragma once
// The GL of the window: OpenGL ES 3.0, the same API as WebGL 2, so the renderer can run in a browser later.
#include <GLES3/gl3.h>
