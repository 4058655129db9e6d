// Seeded value noise that tiles the unit square, and its fractal sums.
#pragma once

#include <cstdint>

uint32_t hashCell(int x, int y, uint32_t seed);
// Smooth noise in 0..1 with `period` lattice cells across the unit square; tiles seamlessly.
float tiledNoise(float u, float v, int period, uint32_t seed);
// Sum of octaves of tiledNoise, doubling the period each time, normalised to 0..1.
float tiledFbm(float u, float v, int period, int octaves, uint32_t seed);
// Ridged variant: bright thin creases where the noise crosses its middle.
float tiledRidges(float u, float v, int period, int octaves, uint32_t seed);
