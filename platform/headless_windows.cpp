// Headless video on Windows, where SDL's offscreen driver has no GL (it needs EGL): a window of the system's
// own driver that is never shown, drawing into the off-screen frame; boxes then go to stderr.
#include "platform/headless.h"

#include "platform/video_desktop.h"

void useHeadlessVideo() { keepWindowHidden(true); }

bool headlessNeedsFrameTarget() { return true; }
