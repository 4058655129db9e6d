// Key state kept from the platform's key events, read the way the demo's loop expects.
#include "platform/keys.h"

static bool keyDown[KEY_COUNT];
static bool wentDownSinceRead[KEY_COUNT];
static bool pressesHeld = false;

void noteKeyEvent(DemoKey key, bool down) {
    if (down && !keyDown[key] && !pressesHeld) wentDownSinceRead[key] = true;
    keyDown[key] = down;
}

// Whether the key is still down does not matter: at a few frames a second a tap ends before the next read.
bool readKeyPress(DemoKey key) {
    bool pressed = wentDownSinceRead[key];
    wentDownSinceRead[key] = false;
    return pressed;
}

bool keyPressWaiting(DemoKey key) { return wentDownSinceRead[key]; }

void holdKeyPresses(bool held) { pressesHeld = held; }

void resetKeys() {
    for (int k = 0; k < KEY_COUNT; ++k) keyDown[k] = wentDownSinceRead[k] = false;
    pressesHeld = false;
}
