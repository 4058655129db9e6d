// Display, window, GL context and window events, in the steps the demo's window code takes them.
#pragma once

bool videoInit();
void videoQuit();
bool videoReady();
// Once videoInit has told the user there is no display: boxes have nowhere to go and nothing to add.
bool noDisplayReported();
void readDesktopColourBits(int& bitsPerPixel); // leaves the value as given when unknown
// Full screen never changes the display mode: the window covers the desktop at its own resolution and the
// frame is scaled into it. It is refused only when no display mode can be read at all.
bool fullscreenAvailable();
void hideDemoWindow(); // full screen changed nothing of the desktop: hiding the window gives it back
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
void swapDemoBuffers();                     // presents the drawn frame, scaled when presentingScaled()
// Shows the last drawn frame again, at the window's present size, without drawing anything: a paused picture
// that was covered, resized or switched to full screen. Nothing happens where frames go straight to the window.
void repaintDemoWindow();
void drawableSize(int& width, int& height); // in pixels, more than the window has points on dense screens
void toggleFullscreen();                    // between the window and full screen, both ways

enum WindowEventKind {
    WINDOW_EVENT_OTHER,
    WINDOW_EVENT_QUIT,    // window closed, or a stop signal
    WINDOW_EVENT_RESIZED, // width and height: the drawable size in pixels
    WINDOW_EVENT_MINIMISED,
    WINDOW_EVENT_RESTORED,
    WINDOW_EVENT_TOGGLE_FULLSCREEN, // F11 or Alt+Enter
    WINDOW_EVENT_EXPOSED,           // part of the window has to be painted again
};
struct WindowEvent {
    WindowEventKind kind = WINDOW_EVENT_OTHER;
    int width = 0;
    int height = 0;
};
bool pollWindowEvent(WindowEvent& event); // takes one event without waiting
void waitForWindowEvent(int timeoutMs);   // until an event is queued or the time is up
