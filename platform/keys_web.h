// The web build's key events: a press and release between two loop turns is held until the press is read.
#pragma once

// Applies the releases held back for presses that have been read since; called at the start of each loop turn.
void releaseHeldKeys();
