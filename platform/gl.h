// The OpenGL 1.1 and GLU entry points the demo draws with (Mesa in the demo, a recording double in unit tests).
#pragma once
#include <GL/gl.h>
#include <GL/glu.h>
