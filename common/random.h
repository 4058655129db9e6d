// The demo's one pseudo-random sequence, shared by every effect and never reseeded.
#pragma once
#include <cstdint>

int nextRandom(); // 0..32767

// Start the sequence over (tests only: the demo draws one sequence per run).
void resetRandom();
uint32_t randomDraws(); // how many values have been taken since the start
