// Millisecond tick counter: the real monotonic clock, or a virtual one that tests and offline rendering drive.
#pragma once
#include <cstdint>

uint32_t tickCount();                 // wraps modulo 2^32 like any 32-bit tick counter
void useVirtualClock(uint32_t start); // from now on tickCount() returns only what is set here
void setVirtualTick(uint32_t tick);
void advanceVirtualTick(uint32_t ms);
void useRealClock();
