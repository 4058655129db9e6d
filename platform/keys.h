// Key reading: one press per key-down transition, counted by the next read of that key.
#pragma once

enum DemoKey { KEY_ESCAPE, KEY_SPACE, KEY_COUNT };

// Fed from the platform's key events as they arrive (before the loop takes them from the queue).
void noteKeyEvent(DemoKey key, bool down);

// True when the key went down since the previous read of that key, whether or not it is still down: a key
// held down is one press (its repeats are not transitions), a tap between two reads is one press too.
bool readKeyPress(DemoKey key);
// The key went down since its last read: the next read counts it.
bool keyPressWaiting(DemoKey key);

// While a message box has the keys, keys are followed going down and up but no press is counted: a key meant
// for the box neither pauses nor ends the demo afterwards, and a key still held when the box goes is no press.
void holdKeyPresses(bool held);

void watchKeyboard(); // hooks noteKeyEvent onto the platform's incoming key events
void resetKeys();
