// Key state kept from SDL's incoming events, read the way the demo's loop expects.
#include "platform/keys.h"

#include <SDL.h>

static bool keyDown[KEY_COUNT];
static bool wentDownSinceRead[KEY_COUNT];

void noteKeyEvent(DemoKey key, bool down) {
    if (down && !keyDown[key]) wentDownSinceRead[key] = true;
    keyDown[key] = down;
}

bool readKeyPress(DemoKey key) {
    bool pressed = keyDown[key] && wentDownSinceRead[key];
    wentDownSinceRead[key] = false;
    return pressed;
}

void resetKeys() {
    for (int k = 0; k < KEY_COUNT; ++k) keyDown[k] = wentDownSinceRead[k] = false;
}

// Runs as each event enters SDL's queue, so a press is seen even while older events wait their turn.
static int keyWatch(void*, SDL_Event* event) {
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) return 1;
    bool down = event->type == SDL_KEYDOWN;
    if (event->key.keysym.sym == SDLK_ESCAPE) noteKeyEvent(KEY_ESCAPE, down);
    if (event->key.keysym.sym == SDLK_SPACE) noteKeyEvent(KEY_SPACE, down);
    return 1;
}

void watchKeyboard() {
    SDL_DelEventWatch(keyWatch, nullptr);
    SDL_AddEventWatch(keyWatch, nullptr);
}
