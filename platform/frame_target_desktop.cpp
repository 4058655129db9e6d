// Framebuffer objects through the entry points SDL finds, so the demo's own GL calls stay as they are:
// GL 3.0 or ARB_framebuffer_object, else EXT_framebuffer_object with EXT_framebuffer_blit.
#include "platform/frame_target.h"

#include <SDL.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/depth_bits.h"
#include "platform/video_desktop.h"

namespace {

using ClearCall = void(APIENTRY*)(GLbitfield);
using GetStringCall = const GLubyte*(APIENTRY*)(GLenum);

struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
    ClearCall clear;
};

// After a new window size the bands are blacked this many frames more: the driver may take up the new size
// of its back buffer a frame or two after the window system reports it.
const int BAND_FRAMES_AFTER_RESIZE = 3;

FramebufferCalls gl;
GLuint frame = 0, frameColour = 0, frameDepth = 0;
GLuint black = 0, blackColour = 0; // a 1x1 black frame, stretched over the bands
int frameWidth = 0, frameHeight = 0;
// Where every pixel is drawn by the processor, scaling costs as much as drawing a scene: the picture is
// scaled without filtering, and where the driver keeps the back buffer from frame to frame the bands are
// blacked only when the window's size changes.
bool softwareRenderer = false, backBufferKept = false;
int presentedWidth = 0, presentedHeight = 0, bandFramesLeft = 0;

template <typename T> bool load(T& call, const char* name, const char* suffix) {
    char full[64];
    SDL_snprintf(full, sizeof full, "%s%s", name, suffix);
    call = reinterpret_cast<T>(SDL_GL_GetProcAddress(full));
    return call != nullptr;
}

bool isSoftwareRenderer(const char* renderer) {
    std::string name(renderer ? renderer : "");
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* software : {"llvmpipe", "softpipe", "software"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

// The software renderers draw into a buffer of their own that the swap copies to the window, except on
// Wayland, where they hand the compositor a new buffer each frame.
bool keepsBackBuffer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return softwareRenderer && driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "offscreen") == 0);
}

bool loadCalls() {
    auto getString = reinterpret_cast<GetStringCall>(SDL_GL_GetProcAddress("glGetString"));
    const char* version = getString ? reinterpret_cast<const char*>(getString(GL_VERSION)) : nullptr;
    softwareRenderer = getString && isSoftwareRenderer(reinterpret_cast<const char*>(getString(GL_RENDERER)));
    backBufferKept = keepsBackBuffer();
    const char* suffix = nullptr;
    if ((version && std::atoi(version) >= 3) || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
        suffix = "";
    else if (SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object") &&
             SDL_GL_ExtensionSupported("GL_EXT_framebuffer_blit"))
        suffix = "EXT";
    if (!suffix) return false;
    return load(gl.genFramebuffers, "glGenFramebuffers", suffix) &&
           load(gl.deleteFramebuffers, "glDeleteFramebuffers", suffix) &&
           load(gl.bindFramebuffer, "glBindFramebuffer", suffix) &&
           load(gl.genRenderbuffers, "glGenRenderbuffers", suffix) &&
           load(gl.deleteRenderbuffers, "glDeleteRenderbuffers", suffix) &&
           load(gl.bindRenderbuffer, "glBindRenderbuffer", suffix) &&
           load(gl.renderbufferStorage, "glRenderbufferStorage", suffix) &&
           load(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer", suffix) &&
           load(gl.checkFramebufferStatus, "glCheckFramebufferStatus", suffix) &&
           load(gl.blitFramebuffer, "glBlitFramebuffer", suffix) && load(gl.clear, "glClear", "");
}

GLuint attach(GLenum attachment, GLenum format, int width, int height) {
    GLuint buffer = 0;
    gl.genRenderbuffers(1, &buffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, buffer);
    gl.renderbufferStorage(GL_RENDERBUFFER, format, width, height);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

void deleteObjects() {
    for (GLuint* buffer : {&frameColour, &frameDepth, &blackColour})
        if (*buffer) gl.deleteRenderbuffers(1, buffer);
    for (GLuint* framebuffer : {&frame, &black})
        if (*framebuffer) gl.deleteFramebuffers(1, framebuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    forgetFrameTarget();
}

bool complete() { return gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

} // namespace

bool createFrameTarget(int width, int height, int colourBits, int depthBits) {
    forgetFrameTarget();
    if (!loadCalls()) return false;
    gl.genFramebuffers(1, &black);
    gl.bindFramebuffer(GL_FRAMEBUFFER, black);
    blackColour = attach(GL_COLOR_ATTACHMENT0, GL_RGB8, 1, 1);
    if (!complete()) {
        deleteObjects();
        return false;
    }
    // A new context clears to black.
    gl.clear(GL_COLOR_BUFFER_BIT);

    gl.genFramebuffers(1, &frame);
    gl.bindFramebuffer(GL_FRAMEBUFFER, frame);
    frameColour = attach(GL_COLOR_ATTACHMENT0, colourBits >= 24 ? GL_RGB8 : GL_RGB5, width, height);
    // As with the window's pixel format, the depth buffer steps down until one can be had.
    int depthFitted = stepDownDepthBits(depthBits, [&](int depth) {
        GLenum format = depth >= 32 ? GL_DEPTH_COMPONENT32 : depth >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
        if (frameDepth) gl.deleteRenderbuffers(1, &frameDepth);
        frameDepth = attach(GL_DEPTH_ATTACHMENT, format, width, height);
        return complete();
    });
    if (!depthFitted) {
        deleteObjects();
        return false;
    }
    // Until the first frame is drawn, a window painted again shows black, not whatever the memory held.
    gl.clear(GL_COLOR_BUFFER_BIT);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    frameWidth = width;
    frameHeight = height;
    return true;
}

bool frameTargetExists() { return frame != 0; }

PictureRect pictureRect(int frameW, int frameH, int drawableWidth, int drawableHeight) {
    double scale = std::fmin(static_cast<double>(drawableWidth) / frameW, static_cast<double>(drawableHeight) / frameH);
    int width = static_cast<int>(std::lround(frameW * scale));
    int height = static_cast<int>(std::lround(frameH * scale));
    return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

void presentFrameTarget(int drawableWidth, int drawableHeight) {
    if (!frame || drawableWidth <= 0 || drawableHeight <= 0) return;
    PictureRect r = pictureRect(frameWidth, frameHeight, drawableWidth, drawableHeight);
    if (drawableWidth != presentedWidth || drawableHeight != presentedHeight) {
        presentedWidth = drawableWidth;
        presentedHeight = drawableHeight;
        bandFramesLeft = BAND_FRAMES_AFTER_RESIZE;
    }
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Elsewhere the back buffer holds nothing defined after a swap: the bands are blacked every frame.
    bool bandsDue = !backBufferKept || bandFramesLeft > 0;
    if (bandFramesLeft > 0) --bandFramesLeft;
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, black);
    const int bands[2][4] = {
        {0, 0, r.x == 0 ? drawableWidth : r.x, r.y == 0 ? drawableHeight : r.y},
        {r.x == 0 ? 0 : r.x + r.width, r.y == 0 ? 0 : r.y + r.height, drawableWidth, drawableHeight},
    };
    if (bandsDue && (r.width != drawableWidth || r.height != drawableHeight))
        for (const auto& b : bands)
            gl.blitFramebuffer(0, 0, 1, 1, b[0], b[1], b[2], b[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, frame);
    bool sameSize = r.width == frameWidth && r.height == frameHeight;
    gl.blitFramebuffer(0, 0, frameWidth, frameHeight, r.x, r.y, r.x + r.width, r.y + r.height, GL_COLOR_BUFFER_BIT,
                       sameSize || softwareRenderer ? GL_NEAREST : GL_LINEAR);
    gl.bindFramebuffer(GL_FRAMEBUFFER, frame);
}

bool presentingCheaply() { return softwareRenderer; }

void forgetFrameTarget() {
    frame = frameColour = frameDepth = black = blackColour = 0;
    frameWidth = frameHeight = 0;
    softwareRenderer = backBufferKept = false;
    presentedWidth = presentedHeight = bandFramesLeft = 0;
}

bool readScreenSize(int& width, int& height) {
    // A headless driver has a screen of its own making, not the user's.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((asked && std::strcmp(asked, "offscreen") == 0) || SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode desktop;
    bool found = !headlessVideoDriver() && SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    if (found) {
        width = desktop.w;
        height = desktop.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return found;
}
