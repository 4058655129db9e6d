// Frames on the virtual clock: the frame clock of live play, the web page's single frames and the
// headless modes draw the timeline this way.
#pragma once
#include <cstdint>

// The virtual clock of headless runs starts a minute before the 32-bit tick counter wraps,
// so every headless run also crosses the wrap.
constexpr uint32_t OFFLINE_CLOCK_START = 0u - 60000u;

// Opens a headless width x height window on the virtual clock.
int openOfflineWindow(int width, int height);

// Draws the frame at elapsed ms on the virtual clock.
void renderFrameAt(uint32_t ms);

// Elapsed time of frame n at a steady rate: floor(n * 1000 / fps).
uint32_t frameTime(uint64_t n, int fps);
