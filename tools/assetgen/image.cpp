// Pixel operations on float RGB images: painting from shaders, blurs, glows, flips and star scattering.
#include "tools/assetgen/image.h"

#include <algorithm>
#include <cmath>

// Pixels are stored row-major with three floats (r, g, b) each, and all start black.
Image blankImage(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0.0f);
    return image;
}

Image paint(int width, int height, const Shader& shader) {
    Image image = blankImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The shader is sampled at pixel centres: in a 4-pixel width, u runs 0.125, 0.375,
            // 0.625, 0.875 and never reaches 0 or 1.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            setPixel(image, x, y, shader(u, v));
        }
    }
    return image;
}

// Does no bounds check, so x and y must lie inside the image.
Colour pixelAt(const Image& image, int x, int y) {
    const float* p =
        &image.rgb[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3];
    return {p[0], p[1], p[2]};
}

void setPixel(Image& image, int x, int y, Colour colour) {
    float* p = &image.rgb[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside 0..1 extrapolate.
Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Colour added(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

float smoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    // The result is 0 at or below edge0 and 1 at or above edge1, with 0.5 halfway between them.
    return t * t * (3.0f - 2.0f * t);
}

Colour rampColour(const std::vector<RampStop>& ramp, float value) {
    if (value <= ramp.front().at) return ramp.front().colour;
    for (size_t i = 1; i < ramp.size(); ++i) {
        if (value <= ramp[i].at) {
            float t = (value - ramp[i - 1].at) / (ramp[i].at - ramp[i - 1].at);
            return mix(ramp[i - 1].colour, ramp[i].colour, t);
        }
    }
    return ramp.back().colour;
}

// One box pass along rows (step 1) or columns (step width), with a running sum.
static void boxPass(const std::vector<float>& in, std::vector<float>& out, int length, int lines, int along, int across,
                    int radius, bool wrap) {
    // The window is always divided by 2r + 1, even where samples fall outside and read 0 without
    // wrap, so edges darken.
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        for (int c = 0; c < 3; ++c) {
            auto sample = [&](int i) -> float {
                if (wrap)
                    i = ((i % length) + length) % length;
                else if (i < 0 || i >= length)
                    return 0.0f;
                // line*across + i*along walks a row when along is 1 and across is the width, and a
                // column when along is the width and across is 1.
                return in[(static_cast<size_t>(line) * across + static_cast<size_t>(i) * along) * 3 + c];
            };
            float sum = 0.0f;
            for (int i = -radius; i <= radius; ++i) sum += sample(i);
            for (int i = 0; i < length; ++i) {
                out[(static_cast<size_t>(line) * across + static_cast<size_t>(i) * along) * 3 + c] = sum * norm;
                // The window slides by adding the sample that enters and removing the one that
                // leaves, so the cost does not grow with radius.
                sum += sample(i + radius + 1) - sample(i - radius);
            }
        }
    }
}

Image blur(const Image& image, int radius, bool wrap) {
    Image result = image;
    std::vector<float> scratch(result.rgb.size());
    // Three box passes in each direction approximate a Gaussian. The scratch buffer holds the row
    // result between the two halves of a pass, and radius 0 leaves the image unchanged.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(result.rgb, scratch, image.width, image.height, 1, image.width, radius, wrap);
        boxPass(scratch, result.rgb, image.height, image.width, image.width, 1, radius, wrap);
    }
    return result;
}

// Both images must have the same size. Values are added without clamping.
void addInto(Image& target, const Image& source, float weight) {
    for (size_t i = 0; i < target.rgb.size(); ++i) target.rgb[i] += source.rgb[i] * weight;
}

void multiplyBy(Image& image, Colour tint) {
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
        image.rgb[i] *= tint.r;
        image.rgb[i + 1] *= tint.g;
        image.rgb[i + 2] *= tint.b;
    }
}

Image withGlow(const Image& image, int radius, float strength, Colour tint) {
    // The halo is blurred without wrap, tinted, then added at the given strength, so bright areas
    // can exceed 1.
    Image halo = blur(image, radius, false);
    multiplyBy(halo, tint);
    Image result = image;
    addInto(result, halo, strength);
    return result;
}

void fadeToBorder(Image& image, int margin) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // This is the distance to the nearest border. For example, with margin 8 a pixel 4
            // from the edge is scaled by 0.5, the border row becomes black, and pixels at the
            // margin or farther in are unchanged.
            int edge = std::min({x, y, image.width - 1 - x, image.height - 1 - y});
            setPixel(
                image, x, y,
                scaled(pixelAt(image, x, y), smoothStep(0.0f, static_cast<float>(margin), static_cast<float>(edge))));
        }
    }
}

Image flipVertical(const Image& image) {
    Image result = blankImage(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) setPixel(result, x, image.height - 1 - y, pixelAt(image, x, y));
    return result;
}

Image mirrorHorizontal(const Image& image) {
    Image result = blankImage(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) setPixel(result, image.width - 1 - x, y, pixelAt(image, x, y));
    return result;
}

// A box average: each source pixel adds into the target pixel that its integer-scaled position
// falls in. Shrinking from 4 to 2 averages pairs. When enlarging, target pixels that no source
// pixel reaches stay black, because max(count, 1) only prevents the division by zero.
Image resized(const Image& image, int width, int height) {
    Image result = blankImage(width, height);
    std::vector<int> counts(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < image.height; ++y) {
        int ty = y * height / image.height;
        for (int x = 0; x < image.width; ++x) {
            int tx = x * width / image.width;
            size_t t = static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx);
            Colour c = pixelAt(image, x, y);
            result.rgb[t * 3] += c.r;
            result.rgb[t * 3 + 1] += c.g;
            result.rgb[t * 3 + 2] += c.b;
            ++counts[t];
        }
    }
    for (size_t t = 0; t < counts.size(); ++t)
        for (int c = 0; c < 3; ++c) result.rgb[t * 3 + c] /= static_cast<float>(std::max(counts[t], 1));
    return result;
}

// Centred at (0.5, 0.5) with d scaled by the radius, it gives 1 at the centre and 0 at the radius
// and beyond. For example, radius 0.5 at (0.75, 0.5) gives d 0.5, edge 0.75, and with sharpness 2
// the result is 0.5625.
float radialSpot(float u, float v, float radius, float sharpness) {
    float dx = u - 0.5f;
    float dy = v - 0.5f;
    float d = std::sqrt(dx * dx + dy * dy) / radius;
    if (d >= 1.0f) return 0.0f;
    float edge = 1.0f - d * d;
    return std::pow(edge, sharpness);
}

float scatterNext(Scatter& s) {
    // A linear congruential step whose unsigned arithmetic wraps modulo 2^32, so the same seed
    // always repeats the same sequence.
    s.state = s.state * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 give a value in [0, 1) that a float holds exactly.
    return static_cast<float>(s.state >> 8) / 16777216.0f;
}

// Adds a Gaussian spot with weight exp(-r²/radius²) over a square reaching 3 radii. It only adds,
// never replaces.
void addDot(Image& image, float x, float y, float radius, Colour colour) {
    int reach = static_cast<int>(std::ceil(radius * 3.0f));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            int px = static_cast<int>(std::floor(x)) + dx;
            int py = static_cast<int>(std::floor(y)) + dy;
            float fx = static_cast<float>(px) + 0.5f - x;
            float fy = static_cast<float>(py) + 0.5f - y;
            float w = std::exp(-(fx * fx + fy * fy) / (radius * radius));
            // Positions wrap, so a dot crossing one edge continues on the opposite edge and the
            // image still tiles.
            px = ((px % image.width) + image.width) % image.width;
            py = ((py % image.height) + image.height) % image.height;
            setPixel(image, px, py, added(pixelAt(image, px, py), scaled(colour, w)));
        }
    }
}

void scatterStars(Image& image, int count, uint32_t seed, float brightness, Colour tint) {
    Scatter s{seed};
    // Each star takes four draws in a fixed order (x, y, size, warmth), so changing that order
    // moves every star.
    for (int i = 0; i < count; ++i) {
        float x = scatterNext(s) * static_cast<float>(image.width);
        float y = scatterNext(s) * static_cast<float>(image.height);
        float size = scatterNext(s);
        float warmth = scatterNext(s);
        // Squaring size favours faint stars: size 0 gives a quarter of the brightness and size 1
        // the full brightness. Warmth shifts the colour at most halfway towards the warm white.
        float level = brightness * (0.25f + 0.75f * size * size);
        Colour c = mix(tint, Colour{1.0f, 0.85f, 0.7f}, warmth * 0.5f);
        addDot(image, x, y, 0.55f + size * size * 0.6f, scaled(c, level));
        // Only stars with size above 0.93 get a wide, faint halo of radius 3.5 at 12 % of their
        // level.
        if (size > 0.93f) addDot(image, x, y, 3.5f, scaled(c, level * 0.12f));
    }
}
