// Entry sequence and main loop: one event per turn, keys and a frame only when the queue is empty.
#include "app/demo.h"

#include <new>

#include "app/virtual_clock.h"
#include "app/window.h"
#include "assets/scene_assets.h"
#include "audio/music_player.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/stop_signal.h"
#include "platform/video.h"
#include "timeline/timeline.h"

bool doneFlag = false;
bool pauseFlag = false;
uint64_t framesPresented = 0;
MusicPlayer* musicPlayer = nullptr;
static int frameClockFps = 0;

// Paused or minimised, the loop sleeps until the next event, at most this long, instead of spinning.
static const int IDLE_WAIT_MS = 10;

void useFrameClock(int fps) {
    frameClockFps = fps;
    useVirtualClock(OFFLINE_CLOCK_START);
}

void loopIteration() {
    WindowEvent event;
    if (pollWindowEvent(event)) {
        if (event.kind == WINDOW_EVENT_QUIT) {
            doneFlag = true;
            return;
        }
        demoWindowProc(event);
        return;
    }
    if (!activeFlag) {
        waitForWindowEvent(IDLE_WAIT_MS);
        return;
    }
    if (readKeyPress(KEY_ESCAPE)) doneFlag = true;
    if (readKeyPress(KEY_SPACE)) pauseFlag = !pauseFlag;
    if (pauseFlag) {
        if (!doneFlag) waitForWindowEvent(IDLE_WAIT_MS);
        return;
    }
    renderFrame();
    swapDemoBuffers();
    ++framesPresented;
    if (frameClockFps) setVirtualTick(demoStartTick + frameTime(framesPresented, frameClockFps));
}

int startDemo() {
    catchStopSignals();
    watchKeyboard();
    if (!openDemoWindow()) return 0;
    // Without a player the demo simply plays in silence.
    musicPlayer = new (std::nothrow) MusicPlayer;
    if (musicPlayer) musicPlayer->playStream("data\\Vroké.mp3", 2);
    return 1;
}

int finishDemo() {
    closeDemoWindow();
    delete musicPlayer;
    musicPlayer = nullptr;
    return exitStatusAfterStop();
}

int runDemo() {
    if (!startDemo()) return stopSignal() ? exitStatusAfterStop() : 1;
    while (!doneFlag) loopIteration();
    return finishDemo();
}
