// Millisecond tick counter with a switchable virtual source.
#include "platform/clock.h"

#include <ctime>

// tickCount gives the monotonic clock in wrapping 32-bit milliseconds; after useVirtualClock it
// returns only the stored tick, which set and advance move, until useRealClock.
static bool virtualActive = false;
static uint32_t virtualTick = 0;

uint32_t tickCount() {
    if (virtualActive) return virtualTick;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncating to 32 bits wraps about every 49.7 days.
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + now.tv_nsec / 1000000);
}

void useVirtualClock(uint32_t start) {
    virtualActive = true;
    virtualTick = start;
}

void setVirtualTick(uint32_t tick) { virtualTick = tick; }
void advanceVirtualTick(uint32_t ms) { virtualTick += ms; }
void useRealClock() { virtualActive = false; }
