// SDL2 display modes, window and GL context for the demo's single window.
#include "platform/video.h"

#include <cstdio>
#include <initializer_list>

// This is a bit mask of steps that are made to report failure. A step whose bit is set returns
// false before asking SDL anything.
static unsigned failingSteps = 0;
static bool sdlVideoUp = false;
// Only requestFullscreenMode sets this and only restoreDesktopMode clears it; createDemoWindow
// applies fullscreenMode only while it is set.
static bool modeChanged = false;
static SDL_DisplayMode fullscreenMode;
static SDL_Window* window = nullptr;
static SDL_GLContext context = nullptr;
// This is true only when the last createDemoWindow got a window with GL, and choosePixelFormat
// reports it.
static bool pixelFormatFound = false;

static bool fails(unsigned step) { return (failingSteps & step) != 0; }

// The whole mask is replaced, so passing 0 lets every step run normally again.
void setVideoFailures(unsigned steps) { failingSteps = steps; }

bool videoInit() {
    // An injected failure leaves sdlVideoUp false, so videoQuit and readDesktopMode then do
    // nothing.
    if (fails(VIDEO_INIT)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "wabbalon: no display: %s\n", SDL_GetError());
        return false;
    }
    sdlVideoUp = true;
    SDL_DisableScreenSaver();
    return true;
}

void videoQuit() {
    if (!sdlVideoUp) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlVideoUp = false;
}

bool videoReady() { return sdlVideoUp; }

// Bits per pixel as the display stores them: an 8-8-8 desktop with its padding byte is a 32-bit one.
static int storedBits(Uint32 format) { return SDL_BYTESPERPIXEL(format) * 8; }

// Each value stays as it was passed in when SDL video is down, when the desktop mode can't be
// read, or when SDL reports 0 for it.
void readDesktopMode(int& bitsPerPixel, int& refreshRate) {
    SDL_DisplayMode desktop;
    if (!sdlVideoUp || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return;
    if (storedBits(desktop.format)) bitsPerPixel = storedBits(desktop.format);
    if (desktop.refresh_rate) refreshRate = desktop.refresh_rate;
}

// A mode counts only when the display lists it exactly; the window takes it when it is created.
bool requestFullscreenMode(int width, int height, int bitsPerPixel, int refreshRate, unsigned failStep) {
    if (fails(failStep)) return false;
    // If SDL returns a negative count, the loop is skipped and the request fails.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        // A listed refresh rate of 0 matches any rate asked for, and the first listed match wins.
        // Asking for 1024x768 at 32 bits and 60 Hz takes a listed 1024x768 mode of four bytes a
        // pixel at 0 Hz.
        if (mode.w == width && mode.h == height && storedBits(mode.format) == bitsPerPixel &&
            (mode.refresh_rate == refreshRate || mode.refresh_rate == 0)) {
            fullscreenMode = mode;
            modeChanged = true;
            return true;
        }
    }
    // When nothing matches, any mode chosen earlier and modeChanged stay as they were.
    return false;
}

void restoreDesktopMode() {
    // modeChanged is cleared even when there is no window, so a later createDemoWindow won't apply
    // the old mode.
    if (window && modeChanged) SDL_SetWindowFullscreen(window, 0);
    modeChanged = false;
}

void showMouseCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool createDemoWindow(const char* title, int width, int height, bool fullscreen, int colourBits, int depthBits) {
    if (fails(VIDEO_WINDOW)) return false;
    Uint32 flags = SDL_WINDOW_HIDDEN | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    // A colourBits of 24 or 32 asks for 8 bits a channel; 16 or below asks for 5.
    int channel = colourBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // This is cleared first so that a GL window found by an earlier call doesn't count for this
    // one.
    pixelFormatFound = false;
    // SDL takes sizes as minimums, so the closest format is found by asking for less until one exists.
    int asked = 0;
    // Sizes above depthBits and a repeat of the size just asked for are skipped. So 32 tries 32,
    // 24 and 16; 24 tries 24 and 16; 16 tries only 16.
    for (int depth : {depthBits, 24, 16}) {
        if (depth > depthBits || depth == asked) continue;
        asked = depth;
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        window = SDL_CreateWindow(title, 0, 0, width, height, flags | SDL_WINDOW_OPENGL);
        if (window) {
            pixelFormatFound = true;
            break;
        }
    }
    // Without GL the window still exists, so the failure shows up only at choosePixelFormat.
    if (!window) window = SDL_CreateWindow(title, 0, 0, width, height, flags);
    if (!window) return false;
    if (fullscreen && modeChanged) SDL_SetWindowDisplayMode(window, &fullscreenMode);
    return true;
}

// SDL_GetWindowID gives 0 for a window that SDL doesn't know.
bool windowDrawable() { return !fails(VIDEO_DRAWABLE) && window && SDL_GetWindowID(window) != 0; }
bool choosePixelFormat() { return !fails(VIDEO_PIXEL_CHOOSE) && pixelFormatFound; }
bool applyPixelFormat() { return !fails(VIDEO_PIXEL_SET); }

bool createGlContext() {
    if (fails(VIDEO_CONTEXT_CREATE)) return false;
    // This needs the window from createDemoWindow. An injected failure returns before this line
    // and leaves the earlier context value untouched.
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

bool makeGlContextCurrent() {
    if (fails(VIDEO_CONTEXT_CURRENT) || SDL_GL_MakeCurrent(window, context) != 0) return false;
    SDL_GL_SetSwapInterval(1); // wait for vertical sync where the driver offers it
    return true;
}

// The context is released by making no context current on the window.
bool releaseGlContext() { return !fails(VIDEO_CONTEXT_RELEASE) && SDL_GL_MakeCurrent(window, nullptr) == 0; }

void deleteGlContext() {
    SDL_GL_DeleteContext(context);
    // Clearing the pointer makes glContextExists report false afterwards.
    context = nullptr;
}

void destroyDemoWindow() {
    SDL_DestroyWindow(window);
    // Clearing the pointer makes demoWindowExists report false afterwards.
    window = nullptr;
}

bool demoWindowExists() { return window != nullptr; }
bool glContextExists() { return context != nullptr; }

void showAndFocusWindow() {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

void swapDemoBuffers() { SDL_GL_SwapWindow(window); }

// The size is in pixels, which on dense screens is more than the window's size in points.
void clientSize(int& width, int& height) { SDL_GL_GetDrawableSize(window, &width, &height); }
