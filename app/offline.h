// Headless rendering on the virtual clock: single frames for screenshots.
#pragma once
#include <cstdint>

// The virtual clock of offline runs starts a minute before the 32-bit tick counter wraps,
// so every headless run also crosses the wrap.
constexpr uint32_t OFFLINE_CLOCK_START = 0u - 60000u;

// Opens a hidden window (offscreen unless SDL_VIDEODRIVER says otherwise) on the virtual clock.
int openOfflineWindow();

// Draws frames n at floor(n * 1000 / fps) ms below untilMs, then the frame at untilMs.
void renderFramesUntil(uint32_t untilMs, int fps);

// Reads the back buffer into height rows of RGB, top row first.
void readFrame(int width, int height, unsigned char* rgb);

// --shot: 0 on success, 1 when the window or the file could not be made.
int renderShot(uint32_t atMs, int fps, const char* pngPath);
