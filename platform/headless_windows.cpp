// Headless video on Windows, where SDL's offscreen driver has no GL (it needs EGL): a window of the system's
// own driver that is never shown, drawing into the off-screen frame, with boxes on stderr.
#include "platform/headless.h"

#include "platform/message_box.h"
#include "platform/video.h"

void useHeadlessVideo() {
    keepWindowHidden(true);
    setBoxesToStderr(true);
}

bool headlessNeedsFrameTarget() { return true; }
