// Records shared across the demo: decoded images, point clouds, particles and galaxy stars.
#pragma once
#include <cstdint>

// Pixels red, green, blue, rows without gaps, in the order the decoder produced them.
struct RgbImage {
    int32_t width;
    int32_t height;
    unsigned char* pixels;
};

// The most pixel bytes a texture file may decode to (about 9000 x 9000): a few header bytes of a run-length
// or JPEG file could otherwise ask for gigabytes and seconds of work.
const uint64_t MAX_IMAGE_BYTES = uint64_t(1) << 28;

// count points of x, y, z floats in file order.
struct PointCloud {
    int32_t count;
    float* points;
};

// Float 0 life (smoke only), 2..4 position, 8 speed along z per drawn frame; the rest stay 0.
struct Particle {
    float f[13];
};
enum { PARTICLE_LIFE = 0, PARTICLE_X = 2, PARTICLE_Y = 3, PARTICLE_Z = 4, PARTICLE_SPEED = 8 };

struct GalaxyStar {
    float x, y, z;
    float red, green, blue;
    float spinRate;
};
