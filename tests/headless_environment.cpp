// Every test process runs headless: offscreen video, the dummy audio device and boxes on stderr,
// unless the caller chose otherwise.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("WABBALON_BOXES", "stderr", 0);
    }
} headlessEnvironment;
} // namespace
