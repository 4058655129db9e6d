// wabbalon in a browser: the page calls main once it has been clicked, and the loop runs one turn per
// animation frame. With --at MS [--fps N] it instead leaves the frame at MS on the canvas, drawn the way --shot
// draws it, and marks the canvas data-shot="ready".
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/demo.h"
#include "app/virtual_clock.h"
#include "app/options.h"
#include "app/window.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "timeline/timeline.h"

// Earlier frames are drawn in batches, so the page stays responsive through a long run-up.
static const int SHOT_FRAMES_PER_TURN = 120;

static uint32_t shotAt = 0;
static int shotFps = 60;
static uint64_t shotFrame = 0;

static void endDemo() {
    emscripten_cancel_main_loop();
    int status = finishDemo();
    EM_ASM({ if (Module['demoEnded']) Module['demoEnded']($0); }, status);
}

static void demoTurn() {
    loopIteration();
    if (doneFlag) endDemo();
}

// The run-up's pictures are never seen: a zero scissor box keeps the rasteriser idle while every GL call,
// and so every piece of state a frame leaves to the next, stays the same.
static void shotTurn() {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    for (int i = 0; i < SHOT_FRAMES_PER_TURN && frameTime(shotFrame, shotFps) < shotAt; ++i, ++shotFrame)
        renderFrameAt(frameTime(shotFrame, shotFps));
    glDisable(GL_SCISSOR_TEST);
    if (frameTime(shotFrame, shotFps) < shotAt) return;
    renderFrameAt(shotAt);
    emscripten_cancel_main_loop();
    EM_ASM({ Module['canvas'].setAttribute('data-shot', 'ready'); });
}

static int startShot(int argc, char** argv) {
    int64_t at = -1, fps = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        bool ok = std::strcmp(argv[i], "--at") == 0   ? parseNumber(argv[i + 1], 170000, at)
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
        EM_ASM({ if (Module['demoEnded']) Module['demoEnded'](1); });
        return 1;
    }
    emscripten_set_main_loop(demoTurn, 0, 0);
    return 0;
}

// For the page's tests and measurements: frames shown so far, and the schedule window of the last one.
extern "C" EMSCRIPTEN_KEEPALIVE double wabbalonFramesPresented() { return static_cast<double>(framesPresented); }
extern "C" EMSCRIPTEN_KEEPALIVE int wabbalonSceneWindow() { return lastDrawnWindow(); }
