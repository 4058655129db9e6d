// Every test process runs headless: offscreen video, the dummy audio device and boxes on stderr,
// unless the caller chose otherwise.
#include <SDL.h>

#include <cstdlib>

namespace {
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        SDL_setenv("WABBALON_BOXES", "stderr", 0);
    }
} headlessEnvironment;
} // namespace
