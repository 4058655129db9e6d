// The demo's running order: one frame drawn from the elapsed time.
#pragma once

enum { SCHEDULE_WINDOWS = 12 };

extern float approachDepth; // z of the planet system while it approaches; rises 0.2 per drawn frame

// Clears, loads the identity and draws the one window of the elapsed time; sets doneFlag at 170 s.
void renderFrame();

// The window (1 to 12) the last frame drew, 0 once the schedule is over: benchmarks sort frames by it.
int lastDrawnWindow();
