// Display, window, GL context and window events, in the steps the demo's window code takes them.
#pragma once

// Steps that can be made to fail on purpose, so every failure path of opening can be exercised.
enum VideoStep {
    VIDEO_INIT = 1 << 0,
    VIDEO_MODE_FIRST = 1 << 1,
    VIDEO_MODE_SECOND = 1 << 2,
    VIDEO_WINDOW = 1 << 3,
    VIDEO_DRAWABLE = 1 << 4,
    VIDEO_PIXEL_CHOOSE = 1 << 5,
    VIDEO_PIXEL_SET = 1 << 6,
    VIDEO_CONTEXT_CREATE = 1 << 7,
    VIDEO_CONTEXT_CURRENT = 1 << 8,
    VIDEO_CONTEXT_RELEASE = 1 << 9,
    VIDEO_FRAME_TARGET = 1 << 10, // no framebuffer objects: frames go straight to the window
};
void setVideoFailures(unsigned steps);

bool videoInit();
void videoQuit();
bool videoReady();
void readDesktopMode(int& bitsPerPixel, int& refreshRate); // leaves the values as given when unknown
// Full screen never changes the display mode: the window covers the desktop at its own resolution and the
// frame is scaled into it. The request is refused only when no display mode can be read at all.
bool requestFullscreenMode(int width, int height, int bitsPerPixel, int refreshRate, unsigned failStep);
void restoreDesktopMode();
void showMouseCursor(bool show);

// Live play draws each frame into an off-screen frame of the size asked for and presents it scaled to the
// window, 4:3 kept, black around it; where the driver has no framebuffer objects frames go straight to the
// window. Offline runs switch it off before opening: they read the window's own back buffer.
void setScaledPresentation(bool on);
bool presentingScaled(); // true once the off-screen frame exists

// The window is created hidden with the GL surface format asked for: SDL takes sizes as minimums, so
// the depth buffer steps down (32, 24, 16) until one fits. When none fits the window is made without GL,
// and choosePixelFormat reports the failure.
bool createDemoWindow(const char* title, int width, int height, bool fullscreen, int colourBits, int depthBits);
bool windowDrawable();
bool choosePixelFormat();
bool applyPixelFormat();
bool createGlContext();
bool makeGlContextCurrent();
bool releaseGlContext();
void deleteGlContext();
void destroyDemoWindow();
bool demoWindowExists();
bool glContextExists();
void showAndFocusWindow();
// Headless runs where no off-screen driver exists: showAndFocusWindow then leaves the window hidden.
void keepWindowHidden(bool hidden);
void swapDemoBuffers(); // presents the drawn frame, scaled when presentingScaled()
void clientSize(int& width, int& height);
void toggleFullscreen(); // between the window and full screen, both ways

enum WindowEventKind {
    WINDOW_EVENT_OTHER,
    WINDOW_EVENT_QUIT, // window closed, or a stop signal
    WINDOW_EVENT_RESIZED, // width and height: the drawable size in pixels
    WINDOW_EVENT_MINIMISED,
    WINDOW_EVENT_RESTORED,
    WINDOW_EVENT_TOGGLE_FULLSCREEN, // F11 or Alt+Enter
};
struct WindowEvent {
    WindowEventKind kind = WINDOW_EVENT_OTHER;
    int width = 0;
    int height = 0;
};
bool pollWindowEvent(WindowEvent& event); // takes one event without waiting
void waitForWindowEvent(int timeoutMs);   // until an event is queued or the time is up
