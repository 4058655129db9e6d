// Entry sequence and main loop: one event per turn, keys and a frame only when the queue is empty.
#include "app/demo.h"

#include <cstdio>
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
// Counts swapped frames; with the frame clock on, the next tick is derived from it.
uint64_t framesPresented = 0;
// Created in startDemo and deleted in finishDemo; it stays null when allocation fails.
MusicPlayer* musicPlayer = nullptr;
// 0 leaves the normal clock running; useFrameClock sets the rate that steps the virtual clock.
static int frameClockFps = 0;

// Paused or minimised, the loop sleeps until the next event, at most this long, instead of spinning.
static const int IDLE_WAIT_MS = 10;

// Frames presented in each scene, and the elapsed time of the first and last of them.
static bool frameReportWanted = false;
// Indexed by sceneAt's result; as statics they start at zero.
static uint64_t sceneFrames[SCENE_COUNT];
static uint32_t sceneFirstMs[SCENE_COUNT], sceneLastMs[SCENE_COUNT];

void reportFramesAtEnd() { frameReportWanted = true; }

// Times that fall in no scene (a negative index) are dropped. A scene's first time is recorded
// when its count goes from 0 to 1.
static void countFrame(uint32_t ms) {
    int scene = sceneAt(ms);
    if (scene < 0) return;
    if (sceneFrames[scene]++ == 0) sceneFirstMs[scene] = ms;
    sceneLastMs[scene] = ms;
}

// The rate counts intervals, not frames: 61 frames from 0 to 1000 ms give 60.0. A single frame or
// a zero span prints "-".
static void printRate(const char* name, uint64_t frames, uint32_t firstMs, uint32_t lastMs) {
    if (frames > 1 && lastMs > firstMs)
        std::printf("%-12s %8llu %8.1f\n", name, static_cast<unsigned long long>(frames),
                    (frames - 1) * 1000.0 / (lastMs - firstMs));
    else
        std::printf("%-12s %8llu %8s\n", name, static_cast<unsigned long long>(frames), "-");
}

static void printFrameReport() {
    std::printf("%-12s %8s %8s\n", "scene", "frames", "fps");
    uint64_t all = 0;
    int first = -1, last = -1;
    for (int i = 0; i < SCENE_COUNT; ++i) {
        printRate(sceneSpans[i].name, sceneFrames[i], sceneFirstMs[i], sceneLastMs[i]);
        all += sceneFrames[i];
        if (sceneFrames[i] && first < 0) first = i;
        if (sceneFrames[i]) last = i;
    }
    // The "all" line spans from the first scene that has frames to the last one, scenes in between
    // included.
    if (first >= 0) printRate("all", all, sceneFirstMs[first], sceneLastMs[last]);
}

void useFrameClock(int fps) {
    frameClockFps = fps;
    useVirtualClock(OFFLINE_CLOCK_START);
}

// Pending events are handled one per call before any drawing, so a burst of events delays the next
// frame until the queue is empty.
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
        // No wait when Escape has just ended the loop, so shutdown is not delayed.
        if (!doneFlag) waitForWindowEvent(IDLE_WAIT_MS);
        return;
    }
    // Measured before rendering and read only when the report is wanted.
    uint32_t drawnAt = frameReportWanted ? tickCount() - demoStartTick : 0;
    renderFrame();
    swapDemoBuffers();
    ++framesPresented;
    if (frameReportWanted) countFrame(drawnAt);
    // Set after presenting, so frame n is drawn at demoStartTick + floor(n*1000/fps): at 60 fps
    // the fourth frame sees 50 ms.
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
    if (frameReportWanted) printFrameReport();
    return exitStatusAfterStop();
}

int runDemo() {
    // A start-up ended by a stop signal returns that signal's status; any other failure returns 1.
    if (!startDemo()) return stopSignal() ? exitStatusAfterStop() : 1;
    while (!doneFlag) loopIteration();
    return finishDemo();
}
