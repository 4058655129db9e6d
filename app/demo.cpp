// Entry sequence and main loop: one event per turn, keys and a frame only when the queue is empty.
#include "app/demo.h"

#include <SDL.h>

#include <new>

#include "app/offline.h"
#include "app/window.h"
#include "assets/scene_assets.h"
#include "audio/music_player.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "timeline/timeline.h"

bool doneFlag = false;
bool pauseFlag = false;
uint64_t framesPresented = 0;
MusicPlayer* musicPlayer = nullptr;
static int frameClockFps = 0;

void useFrameClock(int fps) {
    frameClockFps = fps;
    useVirtualClock(OFFLINE_CLOCK_START);
}

void loopIteration() {
    SDL_Event event;
    if (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            doneFlag = true;
            return;
        }
        demoWindowProc(event);
        return;
    }
    if (!activeFlag) return;
    if (readKeyPress(KEY_ESCAPE)) doneFlag = true;
    if (readKeyPress(KEY_SPACE)) pauseFlag = !pauseFlag;
    if (pauseFlag) return;
    renderFrame();
    swapDemoBuffers();
    ++framesPresented;
    if (frameClockFps) setVirtualTick(demoStartTick + frameTime(framesPresented, frameClockFps));
}

int runDemo() {
    watchKeyboard();
    if (!openDemoWindow()) return 1;
    // Without a player the demo simply plays in silence.
    musicPlayer = new (std::nothrow) MusicPlayer;
    if (musicPlayer) musicPlayer->playStream("data\\Vroké.mp3", 2);
    while (!doneFlag) loopIteration();
    closeDemoWindow();
    delete musicPlayer;
    musicPlayer = nullptr;
    return 0;
}
