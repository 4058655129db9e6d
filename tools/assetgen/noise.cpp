// Value noise on a wrapped lattice: the lattice index is taken modulo the period, so every octave tiles.
#include "tools/assetgen/noise.h"

#include <cmath>

static uint32_t hashCell(int x, int y, uint32_t seed) {
    // Mixes seed and cell coordinates by multiplication, xor and shifts into 32 bits, so the same
    // inputs always give the same value.
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

static float cellValue(int x, int y, int period, uint32_t seed) {
    // The double modulo maps negatives into 0..period-1: x = -1 with period 8 gives -1 % 8 = -1,
    // then 7; cell period equals cell 0, which is what makes edges tile.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // The low 16 bits over 65535 give a value in 0..1 inclusive.
    return static_cast<float>(hashCell(x, y, seed) & 0xFFFFu) / 65535.0f;
}

// Quintic easing: 0 at 0, 1 at 1, zero slope and curvature at both ends, so cell borders leave no
// creases.
static float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

static float tiledNoise(float u, float v, int period, uint32_t seed) {
    float x = u * static_cast<float>(period);
    float y = v * static_cast<float>(period);
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = fade(x - static_cast<float>(x0));
    float fy = fade(y - static_cast<float>(y0));
    float a = cellValue(x0, y0, period, seed);
    float b = cellValue(x0 + 1, y0, period, seed);
    float c = cellValue(x0, y0 + 1, period, seed);
    float d = cellValue(x0 + 1, y0 + 1, period, seed);
    float top = a + (b - a) * fx;
    float bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

float tiledFbm(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Periods double per octave and the seed steps by 101, so octaves differ; dividing by
        // total, e.g. 1.75 for three octaves, keeps the sum in 0..1.
        sum += weight * tiledNoise(u, v, period << i, seed + static_cast<uint32_t>(i) * 101u);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}
