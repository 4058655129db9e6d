// Floating-point RGB images and the small operations the textures are composed from.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Colour {
    float r, g, b;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> rgb; // rows top first, three floats per pixel, nominally 0..1
};

// A shader maps a point (u, v) of the unit square, v = 0 at the top, to a colour.
using Shader = std::function<Colour(float u, float v)>;

struct RampStop {
    float at;
    Colour colour;
};

Image blankImage(int width, int height);
Image paint(int width, int height, const Shader& shader);
Colour pixelAt(const Image& image, int x, int y);
void setPixel(Image& image, int x, int y, Colour colour);

Colour mix(Colour a, Colour b, float t);
Colour scaled(Colour c, float k);
Colour added(Colour a, Colour b);
float smoothStep(float edge0, float edge1, float x);
Colour rampColour(const std::vector<RampStop>& ramp, float value);

// Gaussian-like blur (three box passes); wrap makes it tile, otherwise the edges are black.
Image blur(const Image& image, int radius, bool wrap);
void addInto(Image& target, const Image& source, float weight);
void multiplyBy(Image& image, Colour tint);
// The picture plus a tinted halo spread from its bright parts.
Image withGlow(const Image& image, int radius, float strength, Colour tint);
// Darkens the picture smoothly to black over `margin` pixels from each edge.
void fadeToBorder(Image& image, int margin);
Image flipVertical(const Image& image);
Image mirrorHorizontal(const Image& image);
// Shrinks by averaging the source pixels that fall in each target pixel.
Image resized(const Image& image, int width, int height);

// Soft round spot: 1 at the centre, falling to exactly 0 at the given radius (unit-square units).
float radialSpot(float u, float v, float radius, float sharpness);

// A tiny deterministic generator for scattering things; independent of the demo's own sequence.
struct Scatter {
    uint32_t state;
};
float scatterNext(Scatter& s);
// Adds count soft star dots of random brightness; bigger ones get a faint glow.
void scatterStars(Image& image, int count, uint32_t seed, float brightness, Colour tint);
// Adds one soft dot of the given radius (pixels) at (x, y), wrapping around the edges.
void addDot(Image& image, float x, float y, float radius, Colour colour);
