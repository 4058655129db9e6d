// Desktop key events: SDL's incoming events feed the key state as they arrive.
#include <SDL.h>

#include "platform/keys.h"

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
