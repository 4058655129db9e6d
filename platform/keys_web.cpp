// Browser key events feed the key state. Events arrive between animation frames, so a quick tap would go
// down and up before the loop reads it: its release is held until the press has been read.
#include "platform/keys_web.h"

#include <emscripten/html5.h>

#include <cstring>

#include "platform/keys.h"

static bool releaseHeld[KEY_COUNT];

static bool demoKey(const EmscriptenKeyboardEvent* event, DemoKey& key) {
    if (std::strcmp(event->code, "Escape") == 0)
        key = KEY_ESCAPE;
    else if (std::strcmp(event->code, "Space") == 0)
        key = KEY_SPACE;
    else
        return false;
    return true;
}

static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    DemoKey key;
    if (!demoKey(event, key)) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // Pressed again before the held release was due: the key simply stays down.
        releaseHeld[key] = false;
        noteKeyEvent(key, true);
    } else if (keyPressWaiting(key)) {
        releaseHeld[key] = true;
    } else {
        noteKeyEvent(key, false);
    }
    // The page must not scroll on Space.
    return EM_TRUE;
}

void releaseHeldKeys() {
    for (int k = 0; k < KEY_COUNT; ++k) {
        DemoKey key = static_cast<DemoKey>(k);
        if (releaseHeld[k] && !keyPressWaiting(key)) {
            releaseHeld[k] = false;
            noteKeyEvent(key, false);
        }
    }
}

void watchKeyboard() {
    for (bool& held : releaseHeld) held = false;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
}
