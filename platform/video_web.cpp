// The browser as the demo's display: a WebGL context on the page's canvas, which the page scales to the
// window with CSS, and the page's visibility as the window's state.
#include "platform/video.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <deque>

#include "platform/gl.h"
#include "platform/gl_web.h"
#include "platform/keys_web.h"

static const char* const CANVAS = "#canvas";

static bool videoUp = false;
static bool canvasTaken = false;
static bool webGlFound = false;
static int depthBitsWanted = 0;
static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
static std::deque<WindowEventKind> pendingEvents;

// A hidden page is the browser's minimised window: it stops drawing it anyway.
static EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    pendingEvents.push_back(event->hidden ? WINDOW_EVENT_MINIMISED : WINDOW_EVENT_RESTORED);
    return EM_FALSE;
}

bool videoInit() {
    if (!EM_ASM_INT({ return document.querySelector(UTF8ToString($0)) ? 1 : 0; }, CANVAS)) {
        emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "wabbalon: the page has no %s canvas", CANVAS);
        return false;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    videoUp = true;
    return true;
}

void videoQuit() {
    if (!videoUp) return;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    pendingEvents.clear();
    videoUp = false;
}

bool videoReady() { return videoUp; }
bool noDisplayReported() { return false; }

// A 24-bit screen stores 32 bits a pixel.
void readDesktopColourBits(int& bitsPerPixel) {
    int depth = EM_ASM_INT({ return screen.colorDepth || 0; });
    if (depth >= 24)
        bitsPerPixel = 32;
    else if (depth > 0)
        bitsPerPixel = depth;
}

// Full screen is the page's, asked for by the click that starts the demo; the display mode never changes.
bool fullscreenAvailable() { return true; }
// The canvas is part of the page: it stays where it is.
void hideDemoWindow() {}

void showMouseCursor(bool show) {
    EM_ASM({ document.querySelector(UTF8ToString($0)).style.cursor = $1 ? 'auto' : 'none'; }, CANVAS, show);
}

// The browser scales the canvas to the window: the frame always keeps its own size.
void setScaledPresentation(bool) {}
bool presentingScaled() { return true; }

bool createDemoWindow(const char*, int width, int height, bool, int, int depthBits) {
    if (!videoUp) return false;
    emscripten_set_canvas_element_size(CANVAS, width, height);
    depthBitsWanted = depthBits;
    webGlFound = EM_ASM_INT({ return typeof WebGLRenderingContext != 'undefined' ? 1 : 0; });
    canvasTaken = true;
    return true;
}

bool windowDrawable() { return canvasTaken; }
bool choosePixelFormat() { return webGlFound; }
// WebGL takes its format with the context.
bool applyPixelFormat() { return true; }

bool createGlContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = depthBitsWanted > 0;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // WebGL 2 where the browser has it; the layer draws the same with either.
    attributes.majorVersion = 2;
    context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0) {
        attributes.majorVersion = 1;
        context = emscripten_webgl_create_context(CANVAS, &attributes);
    }
    if (context <= 0) {
        context = 0;
        return false;
    }
    return true;
}

bool makeGlContextCurrent() {
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    return startWebGlBackend();
}

bool releaseGlContext() { return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS; }

void deleteGlContext() {
    emscripten_webgl_destroy_context(context);
    context = 0;
}

void destroyDemoWindow() { canvasTaken = false; }
bool demoWindowExists() { return canvasTaken; }
bool glContextExists() { return context != 0; }

void showAndFocusWindow() {
    EM_ASM({ document.querySelector(UTF8ToString($0)).focus(); }, CANVAS);
}

// The browser shows what was drawn when the animation frame's turn ends.
void swapDemoBuffers() { glFlush(); }

// The page keeps the canvas's picture itself.
void repaintDemoWindow() {}

void drawableSize(int& width, int& height) { emscripten_get_canvas_element_size(CANVAS, &width, &height); }

void toggleFullscreen() {
    EM_ASM({
        if (document.fullscreenElement)
            document.exitFullscreen().catch(function(){});
        else if (document.documentElement.requestFullscreen)
            document.documentElement.requestFullscreen().catch(function(){});
    });
}

bool pollWindowEvent(WindowEvent& event) {
    releaseHeldKeys();
    event = WindowEvent{};
    if (pendingEvents.empty()) return false;
    event.kind = pendingEvents.front();
    pendingEvents.pop_front();
    return true;
}

// The browser calls the loop once per animation frame; a turn must never wait.
void waitForWindowEvent(int) {}
