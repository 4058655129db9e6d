// Recording stand-in for libGL and libGLU: every call is logged with its arguments and the state it
// sets is tracked, so unit tests can assert call sequences and the GL state a routine leaves.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gl.h"

struct GlCall {
    std::string name;
    std::vector<double> args;
};

struct GlState {
    std::set<GLenum> enabled;
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO;
    GLenum depthFunc = GL_LESS;
    GLuint boundTexture = 0;
    GLenum texEnvMode = GL_MODULATE;
    float color[4] = {1, 1, 1, 1};
    float clearColor[4] = {0, 0, 0, 0};
    GLenum matrixMode = GL_MODELVIEW;
    int modelviewDepth = 1; // entries on the stack, as GL counts them
    int projectionDepth = 1;
    double modelview[16]; // column-major, as GL keeps it
    double projection[16];
    GLint unpackAlignment = 4;
    int viewport[4] = {0, 0, 0, 0};
    int clears = 0;
    bool inBeginEnd = false;
};

namespace gldouble {
void reset(); // empty log, default state, fresh texture and list names
const std::vector<GlCall>& calls();
void clearCalls(); // keeps the state
const GlState& state();
bool isEnabled(GLenum cap);
std::vector<GlCall> callsNamed(const std::string& name);
size_t countOf(const std::string& name);
const std::vector<GlCall>& listCalls(GLuint list); // what glNewList/glEndList compiled
std::vector<std::string> names();                  // the call names in order
} // namespace gldouble
