// Headless rendering on the virtual clock: screenshots, captures and benchmarks share it.
#pragma once
#include <cstdint>

// The virtual clock of offline runs starts a minute before the 32-bit tick counter wraps,
// so every headless run also crosses the wrap.
constexpr uint32_t OFFLINE_CLOCK_START = 0u - 60000u;

// Opens a hidden width x height window (offscreen unless SDL_VIDEODRIVER says otherwise) on the virtual clock.
int openOfflineWindow(int width, int height);

// Draws the frame at elapsed ms on the virtual clock.
void renderFrameAt(uint32_t ms);

// Elapsed time of frame n at a steady rate: floor(n * 1000 / fps).
uint32_t frameTime(uint64_t n, int fps);

// Reads the back buffer into height rows of RGB, bottom row first as GL keeps them.
void readFrame(int width, int height, unsigned char* rgb);
void flipRows(int width, int height, unsigned char* rgb);

// --shot: 0 on success, 1 when the window or the file could not be made.
int renderShot(uint32_t atMs, int fps, int width, int height, const char* pngPath);
