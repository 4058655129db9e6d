// What the desktop's other platform pieces ask of its SDL video.
#pragma once

// SDL's video driver draws nowhere (offscreen or dummy): there is no display to show anything on.
bool headlessVideoDriver();
// Headless runs where SDL has no off-screen driver with GL: showAndFocusWindow leaves the window hidden, and
// nothing is shown on the display.
void keepWindowHidden(bool hidden);
bool windowKeptHidden();
