// wabbalon in a browser: the page calls main once it has been clicked, and the loop runs one turn per
// animation frame. With --at MS [--fps N] it instead leaves the frame at MS on the canvas, drawn the way --shot
// draws it, and marks the canvas data-shot="ready".
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/demo.h"
#include "app/options.h"
#include "app/virtual_clock.h"
#include "app/window.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "timeline/timeline.h"

// Earlier frames are run in turns of about this long, so the page stays responsive through a long run-up.
static const double SHOT_TURN_MS = 25;
// A minute's worth at the highest rate: more earlier frames than this and the page would sit for minutes.
static const uint64_t MAX_RUN_UP_FRAMES = 60000;

static uint32_t shotAt = 0;
static int shotFps = 60;
static uint64_t shotFrame = 0;
static uint64_t shotFrames = 0;

static void endDemo() {
    emscripten_cancel_main_loop();
    int status = finishDemo();
    EM_ASM(
        {
            if (Module['demoEnded']) Module['demoEnded']($0);
        },
        status);
}

static void demoTurn() {
    loopIteration();
    if (doneFlag) endDemo();
}

// The run-up's pictures are never seen: under a zero scissor box the GL layer submits nothing while every
// GL call, and so every piece of state a frame leaves to the next, stays the same.
static void shotTurn() {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    const double turnEnds = emscripten_get_now() + SHOT_TURN_MS;
    while (shotFrame < shotFrames && emscripten_get_now() < turnEnds) renderFrameAt(frameTime(shotFrame++, shotFps));
    glDisable(GL_SCISSOR_TEST);
    EM_ASM(
        {
            if (Module['shotProgress']) Module['shotProgress']($0, $1);
        },
        static_cast<double>(shotFrame), static_cast<double>(shotFrames));
    if (shotFrame < shotFrames) return;
    renderFrameAt(shotAt);
    glFlush();
    emscripten_cancel_main_loop();
    EM_ASM({ Module['canvas'].setAttribute('data-shot', 'ready'); });
}

static int startShot(int argc, char** argv) {
    int64_t at = -1, fps = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        bool ok = std::strcmp(argv[i], "--at") == 0    ? parseNumber(argv[i + 1], 170000, at)
                  : std::strcmp(argv[i], "--fps") == 0 ? parseNumber(argv[i + 1], 1000, fps) && fps > 0
                                                       : false;
        if (!ok) {
            std::fprintf(stderr, "wabbalon: %s %s: expected --at 0..170000 [--fps 1..1000]\n", argv[i], argv[i + 1]);
            return 2;
        }
    }
    if (at < 0 || argc % 2 == 0) {
        std::fprintf(stderr, "wabbalon: expected --at 0..170000 [--fps 1..1000]\n");
        return 2;
    }
    shotAt = static_cast<uint32_t>(at);
    shotFps = static_cast<int>(fps);
    // The frames before the moment: every n with frameTime(n) < at.
    shotFrames = (static_cast<uint64_t>(at) * static_cast<uint64_t>(fps) + 999) / 1000;
    if (shotFrames > MAX_RUN_UP_FRAMES) {
        std::fprintf(stderr,
                     "wabbalon: --at %lld --fps %lld needs %llu earlier frames, more than %llu: choose a lower "
                     "rate or an earlier moment\n",
                     static_cast<long long>(at), static_cast<long long>(fps),
                     static_cast<unsigned long long>(shotFrames), static_cast<unsigned long long>(MAX_RUN_UP_FRAMES));
        return 2;
    }
    if (!openOfflineWindow(640, 480)) return 1;
    emscripten_set_main_loop(shotTurn, 0, 0);
    return 0;
}

int main(int argc, char** argv) {
    setDataDir("");
    fullscreenFlag = false;
    if (argc > 1) return startShot(argc, argv);
    // A failed start-up has closed what it opened and shown why.
    if (!startDemo()) {
        EM_ASM({
            if (Module['demoEnded']) Module['demoEnded'](1);
        });
        return 1;
    }
    emscripten_set_main_loop(demoTurn, 0, 0);
    return 0;
}

// For the page's tests and measurements: frames shown so far, and the schedule window of the last one.
extern "C" EMSCRIPTEN_KEEPALIVE double wabbalonFramesPresented() { return static_cast<double>(framesPresented); }
extern "C" EMSCRIPTEN_KEEPALIVE int wabbalonSceneWindow() { return lastDrawnWindow(); }
