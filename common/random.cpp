// Linear congruential generator: state = state * 214013 + 2531011, value = bits 16..30.
#include "common/random.h"

// Keeps one generator state and a draw count; resetRandom restarts both, so the same sequence of
// values from 0 to 32767 repeats.
static uint32_t randomState = 1;
static uint32_t drawCount = 0;

int nextRandom() {
    randomState = randomState * 214013u + 2531011u;
    ++drawCount;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

void resetRandom() {
    randomState = 1;
    drawCount = 0;
}

uint32_t randomDraws() { return drawCount; }
