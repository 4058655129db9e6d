// Runs nobody watches (frame shots, recordings, the benchmark, the frame clock): nothing shows on screen and no
// box waits for a click.
#pragma once

// Called before the window opens: SDL's offscreen driver where it draws with GL (through EGL), else a window
// that is never shown.
void useHeadlessVideo();
// Whether headless frames must be drawn into the off-screen frame: a window that is never shown owns no pixels
// on real drivers, so its back buffer holds nothing defined.
bool headlessNeedsFrameTarget();
