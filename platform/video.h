// Display, window and GL context over SDL2, in the steps the demo's window code takes them.
#pragma once
#include <SDL.h>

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
};
void setVideoFailures(unsigned steps);

bool videoInit();
void videoQuit();
bool videoReady();
void readDesktopMode(int& bitsPerPixel, int& refreshRate); // leaves the values as given when unknown
bool requestFullscreenMode(int width, int height, int bitsPerPixel, int refreshRate, unsigned failStep);
void restoreDesktopMode();
void showMouseCursor(bool show);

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
void swapDemoBuffers();
void clientSize(int& width, int& height);
