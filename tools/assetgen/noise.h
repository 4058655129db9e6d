// Seeded value noise that tiles the unit square, and its fractal sums.
#pragma once

#include <cstdint>

// Octaves of smooth noise in 0..1, the first with `period` lattice cells across the unit square and
// each next one twice as fine at half the weight; tiles seamlessly.
float tiledFbm(float u, float v, int period, int octaves, uint32_t seed);
