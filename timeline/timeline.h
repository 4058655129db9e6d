// The demo's running order: one frame drawn from the elapsed time.
#pragma once

#include <cstdint>

enum { SCHEDULE_WINDOWS = 12, SCENE_COUNT = 9 };

extern float approachDepth; // z of the planet system while it approaches; rises 0.2 per drawn frame

// Clears, loads the identity and draws the one window of the elapsed time; sets doneFlag at 170 s.
void renderFrame();

// The window (1 to 12) the last frame drew, 0 once the schedule is over: benchmarks sort frames by it.
int lastDrawnWindow();

// The scenes as the benchmark and the frame report name them: spans of elapsed time, the strobe's four
// windows as one.
struct SceneSpan {
    const char* name;
    uint32_t from, to;
};
extern const SceneSpan sceneSpans[SCENE_COUNT];
// The scene of a frame drawn at elapsed ms; -1 once the schedule is over.
int sceneAt(uint32_t ms);
