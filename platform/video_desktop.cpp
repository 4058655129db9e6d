// SDL2 display, window, GL context and window events for the demo's single window.
#include "platform/video.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/depth_bits.h"
#include "platform/frame_target.h"
#include "platform/stop_signal.h"
#include "platform/video_desktop.h"

static bool sdlVideoUp = false;
static bool displayMissing = false;
static SDL_Window* window = nullptr;
static SDL_GLContext context = nullptr;
static bool pixelFormatFound = false;
static bool scaledWanted = true;
static bool hiddenWanted = false;
static int frameWidth = 0, frameHeight = 0, frameColourBits = 0, frameDepthBits = 0;
// Events that came while a box was up, for the loop once it is gone.
static std::vector<SDL_Event> eventsKeptDuringBox;
// Drawing straight into a window of another size than the frame: the viewport has to follow it at once.
static bool resizePending = false;

static bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Which drivers this SDL has differs by system: Windows has its own and no Wayland.
static bool sdlHasDriver(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (std::strcmp(SDL_GetVideoDriver(i), name) == 0) return true;
    return false;
}

bool headlessVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool videoInit() {
    // Stop signals are the demo's own; a box over the full-screen picture must not minimise it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // With no Wayland socket to find, probing for one only earns libwayland's complaint about XDG_RUNTIME_DIR.
    if (sdlHasDriver("wayland") && !envSet("SDL_VIDEODRIVER") && !envSet("WAYLAND_DISPLAY") &&
        !envSet("WAYLAND_SOCKET") && !envSet("XDG_RUNTIME_DIR"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "wabbalon: no display: %s\n", SDL_GetError());
        displayMissing = true;
        return false;
    }
    // SDL falls back to drawing off-screen when there is no display: a demo nobody sees, unless asked for.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (headlessVideoDriver() && !(asked && std::strstr(asked, SDL_GetCurrentVideoDriver()))) {
        std::fprintf(stderr,
                     "wabbalon: no display: neither DISPLAY nor WAYLAND_DISPLAY names one that can be opened\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        displayMissing = true;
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

bool noDisplayReported() { return displayMissing; }

// Bits per pixel as the display stores them: an 8-8-8 desktop with its padding byte is a 32-bit one.
static int storedBits(Uint32 format) { return SDL_BYTESPERPIXEL(format) * 8; }

void readDesktopColourBits(int& bitsPerPixel) {
    SDL_DisplayMode desktop;
    if (!sdlVideoUp || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return;
    if (storedBits(desktop.format)) bitsPerPixel = storedBits(desktop.format);
}

bool fullscreenAvailable() {
    SDL_DisplayMode desktop;
    return SDL_GetDesktopDisplayMode(0, &desktop) == 0;
}

void hideDemoWindow() {
    if (window) SDL_HideWindow(window);
}

void showMouseCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void setScaledPresentation(bool on) { scaledWanted = on; }
bool presentingScaled() { return frameTargetExists(); }

// A window of the frame times the largest whole factor that keeps it within 80 % of the usable screen;
// a frame larger than that is shown smaller, its shape kept.
static void windowedSize(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    double fit = std::min(0.8 * usable.w / width, 0.8 * usable.h / height);
    double factor = fit >= 1 ? std::floor(fit) : fit;
    width = static_cast<int>(std::lround(width * factor));
    height = static_cast<int>(std::lround(height * factor));
}

bool createDemoWindow(const char* title, int width, int height, bool fullscreen, int colourBits, int depthBits) {
    frameWidth = width;
    frameHeight = height;
    frameColourBits = colourBits;
    frameDepthBits = depthBits;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    int x = 0, y = 0;
    SDL_Rect screen;
    if (scaledWanted) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        windowedSize(width, height);
        x = y = SDL_WINDOWPOS_CENTERED;
        // Made at the screen's size too, so that it covers the screen even where no window manager acts
        // on the full-screen request.
        if (fullscreen && SDL_GetDisplayBounds(0, &screen) == 0) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            x = screen.x;
            y = screen.y;
            width = screen.w;
            height = screen.h;
        }
    }
    int channel = colourBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL takes sizes as minimums, so the closest format is found by asking for less until one exists.
    pixelFormatFound = stepDownDepthBits(depthBits, [&](int depth) {
                           SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
                           window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
                           return window != nullptr;
                       }) != 0;
    if (!window) window = SDL_CreateWindow(title, x, y, width, height, flags);
    return window != nullptr;
}

bool windowDrawable() { return window && SDL_GetWindowID(window) != 0; }
bool choosePixelFormat() { return pixelFormatFound; }
// SDL sets the format as it creates the window.
bool applyPixelFormat() { return true; }

bool createGlContext() {
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

bool makeGlContextCurrent() {
    if (SDL_GL_MakeCurrent(window, context) != 0) return false;
    SDL_GL_SetSwapInterval(1); // wait for vertical sync where the driver offers it
    bool framed = scaledWanted && createFrameTarget(frameWidth, frameHeight, frameColourBits, frameDepthBits);
    if (scaledWanted && !framed) {
        std::fprintf(stderr, "wabbalon: no framebuffer objects: the picture is drawn at the window's size\n");
        resizePending = true;
    }
    return true;
}

bool releaseGlContext() { return SDL_GL_MakeCurrent(window, nullptr) == 0; }

void deleteGlContext() {
    forgetFrameTarget();
    SDL_GL_DeleteContext(context);
    context = nullptr;
}

void destroyDemoWindow() {
    SDL_DestroyWindow(window);
    window = nullptr;
}

bool demoWindowExists() { return window != nullptr; }
bool glContextExists() { return context != nullptr; }

void keepWindowHidden(bool hidden) { hiddenWanted = hidden; }
bool windowKeptHidden() { return hiddenWanted; }

void showAndFocusWindow() {
    if (hiddenWanted) return;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

void drawableSize(int& width, int& height) { SDL_GL_GetDrawableSize(window, &width, &height); }

void swapDemoBuffers() {
    if (frameTargetExists()) {
        int width = 0, height = 0;
        drawableSize(width, height);
        presentFrameTarget(width, height);
    }
    SDL_GL_SwapWindow(window);
}

void repaintDemoWindow() {
    if (!window || !context || !frameTargetExists()) return;
    int width = 0, height = 0;
    drawableSize(width, height);
    presentFrameTarget(width, height);
    SDL_GL_SwapWindow(window);
}

void toggleFullscreen() {
    if (!window) return;
    bool toFullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
    SDL_Rect screen;
    if (toFullscreen && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) == 0) {
        // The screen's size first, as at the start, for where no window manager acts on the request.
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
    }
    SDL_SetWindowFullscreen(window, toFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (toFullscreen) return;
    // Back from full screen: the window the demo opens with --windowed.
    int width = frameWidth, height = frameHeight;
    windowedSize(width, height);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

static bool fullscreenKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

bool pollWindowEvent(WindowEvent& event) {
    event = WindowEvent{};
    if (stopSignal()) {
        event.kind = WINDOW_EVENT_QUIT;
        return true;
    }
    if (resizePending && window) {
        resizePending = false;
        event.kind = WINDOW_EVENT_RESIZED;
        drawableSize(event.width, event.height);
        return true;
    }
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    if (e.type == SDL_QUIT) event.kind = WINDOW_EVENT_QUIT;
    if (e.type == SDL_KEYDOWN && fullscreenKey(e.key)) event.kind = WINDOW_EVENT_TOGGLE_FULLSCREEN;
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.kind = WINDOW_EVENT_RESIZED;
            // High-density screens have more pixels than the window has points.
            if (window) drawableSize(event.width, event.height);
            break;
        case SDL_WINDOWEVENT_EXPOSED: event.kind = WINDOW_EVENT_EXPOSED; break;
        case SDL_WINDOWEVENT_MINIMIZED: event.kind = WINDOW_EVENT_MINIMISED; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: event.kind = WINDOW_EVENT_RESTORED; break;
        default: break;
        }
    }
    return true;
}

static bool typedEvent(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING;
}

void tendWindowWhileBoxUp(int waitMs) {
    if (!sdlVideoUp) {
        SDL_Delay(waitMs);
        return;
    }
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, waitMs)) return;
    bool repaint = false;
    do {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            repaint = true;
        if (!typedEvent(e)) eventsKeptDuringBox.push_back(e);
    } while (SDL_PollEvent(&e));
    if (repaint) repaintDemoWindow();
}

void releaseEventsKeptDuringBox() {
    if (sdlVideoUp) {
        // What the window system sent as the box went: typed into the box too, or for the loop.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
        if (!eventsKeptDuringBox.empty())
            SDL_PeepEvents(eventsKeptDuringBox.data(), static_cast<int>(eventsKeptDuringBox.size()), SDL_ADDEVENT,
                           SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    eventsKeptDuringBox.clear();
}

void waitForWindowEvent(int timeoutMs) {
    if (!stopSignal()) SDL_WaitEventTimeout(nullptr, timeoutMs);
}
