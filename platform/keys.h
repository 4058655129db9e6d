// Key reading with the semantics of an asynchronous key state: down now, and gone down since the last read.
#pragma once

enum DemoKey { KEY_ESCAPE, KEY_SPACE, KEY_COUNT };

// Fed from the platform's key events as they arrive (before the loop takes them from the queue).
void noteKeyEvent(DemoKey key, bool down);

// True once per key-down transition: the key is down at this read and went down since the previous
// read of that key. A key that went down and up again between two reads does not count.
bool readKeyPress(DemoKey key);
// The key went down since its last read: the next read may count it while the key is still down.
bool keyPressWaiting(DemoKey key);

void watchKeyboard(); // hooks noteKeyEvent onto the platform's incoming key events
void resetKeys();
