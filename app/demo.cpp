// Entry sequence and main loop: one event per turn, keys and a frame only when the queue is empty.
#include "app/demo.h"

#include <SDL.h>

#include <new>

#include "app/window.h"
#include "audio/music_player.h"
#include "platform/keys.h"
#include "platform/video.h"
#include "timeline/timeline.h"

bool doneFlag = false;
bool pauseFlag = false;
uint64_t framesPresented = 0;
MusicPlayer* musicPlayer = nullptr;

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
