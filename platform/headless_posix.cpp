// Headless video where SDL's offscreen driver draws with GL through EGL, unless SDL_VIDEODRIVER names another.
#include "platform/headless.h"

#include "platform/system.h"

void useHeadlessVideo() { setEnvironmentDefault("SDL_VIDEODRIVER", "offscreen"); }
bool headlessNeedsFrameTarget() { return false; }
