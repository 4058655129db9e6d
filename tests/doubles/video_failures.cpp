// The wrapped video steps: each one fails when the test asks for it and otherwise runs the real step. The
// mangled names are the ones tests/doubles/doubles.cmake hands to the linker.
#include "doubles/video_failures.h"

static unsigned failingSteps = 0;
// Full-screen questions since the last videoInit: an opening asks once, and once more as its fallback.
static int fullscreenAsks = 0;

static bool fails(unsigned step) { return (failingSteps & step) != 0; }

void setVideoFailures(unsigned steps) { failingSteps = steps; }

#define FAILING_STEP(mangled, step, parameters, arguments)                                                             \
    extern "C" bool __real_##mangled parameters;                                                                       \
    extern "C" bool __wrap_##mangled parameters { return !fails(step) && __real_##mangled arguments; }

FAILING_STEP(_Z16createDemoWindowPKciibii, VIDEO_WINDOW,
             (const char* title, int width, int height, bool fullscreen, int colourBits, int depthBits),
             (title, width, height, fullscreen, colourBits, depthBits))
FAILING_STEP(_Z14windowDrawablev, VIDEO_DRAWABLE, (), ())
FAILING_STEP(_Z17choosePixelFormatv, VIDEO_PIXEL_CHOOSE, (), ())
FAILING_STEP(_Z16applyPixelFormatv, VIDEO_PIXEL_SET, (), ())
FAILING_STEP(_Z15createGlContextv, VIDEO_CONTEXT_CREATE, (), ())
FAILING_STEP(_Z20makeGlContextCurrentv, VIDEO_CONTEXT_CURRENT, (), ())
FAILING_STEP(_Z16releaseGlContextv, VIDEO_CONTEXT_RELEASE, (), ())
FAILING_STEP(_Z17createFrameTargetiiii, VIDEO_FRAME_TARGET, (int width, int height, int colourBits, int depthBits),
             (width, height, colourBits, depthBits))

extern "C" bool __real__Z9videoInitv();
extern "C" bool __wrap__Z9videoInitv() {
    fullscreenAsks = 0;
    return !fails(VIDEO_INIT) && __real__Z9videoInitv();
}

extern "C" bool __real__Z19fullscreenAvailablev();
extern "C" bool __wrap__Z19fullscreenAvailablev() {
    ++fullscreenAsks;
    return !fails(fullscreenAsks == 1 ? VIDEO_FULLSCREEN_FIRST : VIDEO_FULLSCREEN_SECOND) &&
           __real__Z19fullscreenAvailablev();
}
