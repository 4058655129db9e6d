// Video steps the unit tests make fail on purpose, so every failure path of opening the window is taken on a
// display that works. The test executable is linked with each step wrapped (-Wl,--wrap): a step set to fail
// returns false without reaching the platform.
#pragma once

enum VideoStep {
    VIDEO_INIT = 1 << 0,
    VIDEO_FULLSCREEN_FIRST = 1 << 1,  // the first full-screen question of an opening
    VIDEO_FULLSCREEN_SECOND = 1 << 2, // the same question asked again as the fallback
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
