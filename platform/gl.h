// The OpenGL 1.1 and GLU entry points the demo draws with (Mesa in the demo, a recording double in unit tests).
#pragma once
#include <GL/gl.h>
// Windows' gl.h stops at OpenGL 1.1; the later constants (framebuffer objects) are in glext.h.
#include <GL/glext.h>
#include <GL/glu.h>
