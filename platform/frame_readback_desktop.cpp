// Pixel buffer objects (GL 2.1) through the entry points SDL finds, as the frame target's, so the demo's own
// GL calls stay as they are; an older GL reads each frame at once.
#include "platform/frame_readback.h"

#include <SDL.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/frame_target.h"

namespace {

struct ReadbackCalls {
    PFNGLGENBUFFERSPROC genBuffers;
    PFNGLDELETEBUFFERSPROC deleteBuffers;
    PFNGLBINDBUFFERPROC bindBuffer;
    PFNGLBUFFERDATAPROC bufferData;
    PFNGLMAPBUFFERPROC mapBuffer;
    PFNGLUNMAPBUFFERPROC unmapBuffer;
    void(APIENTRY* readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    void(APIENTRY* pixelStorei)(GLenum, GLint);
    void(APIENTRY* readBuffer)(GLenum);
    const GLubyte*(APIENTRY* getString)(GLenum);
};

// One frame is copied out of its buffer while the next is drawn and read into the other.
const int SLOTS = 2;

ReadbackCalls gl;
GLuint slots[SLOTS] = {};
bool buffered = false;
int frameWidth = 0, frameHeight = 0, oldest = 0, inFlight = 0;
std::vector<unsigned char> plainFrame; // the frame read without buffer objects

template <typename T> bool load(T& call, const char* name) {
    call = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    return call != nullptr;
}

// Entry points may be found for functions the context does not offer: the version decides.
bool hasBufferObjects() {
    const char* version = gl.getString ? reinterpret_cast<const char*>(gl.getString(GL_VERSION)) : nullptr;
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21) return false;
    return load(gl.genBuffers, "glGenBuffers") && load(gl.deleteBuffers, "glDeleteBuffers") &&
           load(gl.bindBuffer, "glBindBuffer") && load(gl.bufferData, "glBufferData") &&
           load(gl.mapBuffer, "glMapBuffer") && load(gl.unmapBuffer, "glUnmapBuffer");
}

size_t rowBytes() { return static_cast<size_t>(frameWidth) * 3; }

// GL keeps the bottom row first.
void copyRows(const unsigned char* bottomFirst, unsigned char* rows, size_t stride) {
    for (int y = 0; y < frameHeight; ++y)
        std::memcpy(rows + static_cast<size_t>(frameHeight - 1 - y) * stride, bottomFirst + y * rowBytes(), rowBytes());
}

} // namespace

void startFrameReadback(int width, int height) {
    stopFrameReadback();
    load(gl.readPixels, "glReadPixels");
    load(gl.pixelStorei, "glPixelStorei");
    load(gl.readBuffer, "glReadBuffer");
    load(gl.getString, "glGetString");
    frameWidth = width;
    frameHeight = height;
    gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
    // Headless frames are in the off-screen frame where the system has no off-screen window.
    gl.readBuffer(frameTargetExists() ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    buffered = hasBufferObjects();
    if (buffered) {
        gl.genBuffers(SLOTS, slots);
        for (GLuint slot : slots) {
            gl.bindBuffer(GL_PIXEL_PACK_BUFFER, slot);
            gl.bufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(rowBytes() * height), nullptr, GL_STREAM_READ);
        }
        gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    } else {
        plainFrame.resize(rowBytes() * height);
    }
}

void readFrameBack() {
    if (!buffered) {
        gl.readPixels(0, 0, frameWidth, frameHeight, GL_RGB, GL_UNSIGNED_BYTE, plainFrame.data());
        inFlight = 1;
        return;
    }
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, slots[(oldest + inFlight) % SLOTS]);
    gl.readPixels(0, 0, frameWidth, frameHeight, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++inFlight;
}

bool readbackFull() { return inFlight == (buffered ? SLOTS : 1); }
int framesInFlight() { return inFlight; }

bool takeFrame(unsigned char* rows, size_t stride) {
    if (inFlight == 0) return false;
    --inFlight;
    if (!buffered) {
        copyRows(plainFrame.data(), rows, stride);
        return true;
    }
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, slots[oldest]);
    oldest = (oldest + 1) % SLOTS;
    const void* pixels = gl.mapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    if (pixels) {
        copyRows(static_cast<const unsigned char*>(pixels), rows, stride);
        gl.unmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    gl.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return pixels != nullptr;
}

void stopFrameReadback() {
    if (buffered && slots[0]) gl.deleteBuffers(SLOTS, slots);
    for (GLuint& slot : slots) slot = 0;
    buffered = false;
    oldest = inFlight = 0;
    plainFrame.clear();
}
