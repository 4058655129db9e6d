// What the desktop's other platform pieces ask of its SDL video.
#pragma once

// SDL's video driver draws nowhere (offscreen or dummy): there is no display to show anything on.
bool headlessVideoDriver();
// Headless runs where SDL has no off-screen driver with GL: showAndFocusWindow leaves the window hidden, and
// nothing is shown on the display.
void keepWindowHidden(bool hidden);
bool windowKeptHidden();

// While a box is up: waits up to the given time for the window system, answers it (pings, a picture covered or
// resized is shown again), drops what was typed and keeps every other event for the loop to take after the box.
void tendWindowWhileBoxUp(int waitMs);
// Once the box is gone: the kept events, a close request among them, go back to the queue.
void releaseEventsKeptDuringBox();
