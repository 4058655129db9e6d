// One short function per texture, each composed from noise, ramps, blurs, glows and lettering.
// Pictures shown on a quad whose t = 0 edge is at the bottom are stored upside down so they show upright.
#include "tools/assetgen/assets.h"

#include "tools/assetgen/lettering.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/pictures.h"

#include <cmath>

static const float tau = 6.2831853f;

// The title cards settle half a turn round on a quad twice as wide as tall: the lettering is drawn
// twice as tall as wide and mirrored left to right, so it reads upright once the card has turned.
static Image titleCard(const char* word, Colour top, Colour bottom, Colour halo) {
    const int size = 512;
    Image mask = wordMask(size, size, word, 0.84, 2.0);
    Image letters = mask;
    for (int y = 0; y < size; ++y) {
        Colour fill = mix(top, bottom, smoothStep(0.3f, 0.7f, static_cast<float>(y) / size));
        for (int x = 0; x < size; ++x) setPixel(letters, x, y, scaled(fill, pixelAt(mask, x, y).r));
    }
    Image card = withGlow(letters, 6, 0.9f, halo);
    Image wide = blur(mask, 24, false);
    multiplyBy(wide, halo);
    addInto(card, wide, 0.7f);
    Image core = blur(mask, 2, false);
    for (float& value : core.rgb) value = std::pow(value, 6.0f);
    addInto(card, core, 0.3f);
    fadeToBorder(card, 40);
    // Three copies are added on top of one another when the card settles: keep their sum coloured.
    multiplyBy(card, Colour{0.5f, 0.5f, 0.5f});
    return mirrorHorizontal(card);
}

// Rainbow contour bands of layered noise with dark rims: detail at every scale, tiling seamlessly.
static Image zorbPattern() {
    const std::vector<RampStop> rainbow = {{0.0f, {1.0f, 0.1f, 0.4f}}, {0.2f, {1.0f, 0.6f, 0.0f}},
                                           {0.4f, {1.0f, 1.0f, 0.2f}}, {0.6f, {0.2f, 1.0f, 0.4f}},
                                           {0.8f, {0.1f, 0.6f, 1.0f}}, {1.0f, {1.0f, 0.1f, 0.4f}}};
    return paint(256, 256, [&](float u, float v) {
        float warp = tiledFbm(u, v, 4, 3, 11);
        float field = tiledFbm(u + 0.2f * warp, v, 3, 6, 12) * 3.0f + 0.15f * std::sin(tau * (4.0f * u + 2.0f * v));
        float band = field * 2.0f - std::floor(field * 2.0f);
        float rim = smoothStep(0.0f, 0.08f, band) * smoothStep(1.0f, 0.9f, band);
        float fine = 0.85f + 0.15f * std::sin(tau * 24.0f * (band + u));
        return scaled(rampColour(rainbow, band), (0.35f + 0.65f * rim) * fine);
    });
}

static Image smokePuff() {
    return paint(256, 256, [](float u, float v) {
        float puff = radialSpot(u, v, 0.48f, 2.0f);
        float billow = tiledFbm(u, v, 4, 5, 21);
        float density = puff * smoothStep(0.25f, 0.75f, billow * 0.6f + puff * 0.5f);
        return scaled(Colour{0.85f, 0.88f, 0.95f}, density);
    });
}

// A glowing dot: a hot core over a wide soft halo, exactly black at the sprite's rim. Sprites are drawn
// only a few pixels wide from the full-size texture, so core and spikes stay broad enough to be sampled.
static Image glowSprite(float coreRadius, float haloRadius, Colour tint, float spikes) {
    return paint(256, 256, [=](float u, float v) {
        float dx = u - 0.5f;
        float dy = v - 0.5f;
        float d = std::sqrt(dx * dx + dy * dy);
        float core = std::exp(-(d * d) / (coreRadius * coreRadius));
        float halo = std::exp(-d / haloRadius) * 0.6f;
        float cross =
            spikes * (std::exp(-std::fabs(dx) * 40.0f) + std::exp(-std::fabs(dy) * 40.0f)) * std::exp(-d * 7.0f);
        float window = radialSpot(u, v, 0.5f, 1.0f);
        Colour c = added(scaled(Colour{1.0f, 1.0f, 1.0f}, core), scaled(tint, halo + cross));
        return scaled(c, window);
    });
}

static Image fivePointStar() {
    return paint(256, 256, [](float u, float v) {
        float dx = u - 0.5f;
        float dy = v - 0.5f;
        float d = std::sqrt(dx * dx + dy * dy);
        float angle = std::atan2(dx, -dy);
        float point = std::fabs(std::cos(2.5f * angle));
        float edge = 0.16f + 0.2f * std::pow(point, 3.0f);
        float inside = smoothStep(edge + 0.01f, edge - 0.01f, d);
        float glow = std::exp(-d * 9.0f) * 0.8f;
        Colour gold = mix(Colour{1.0f, 1.0f, 0.8f}, Colour{1.0f, 0.6f, 0.1f}, d / edge);
        Colour c = added(scaled(gold, inside), scaled(Colour{1.0f, 0.7f, 0.2f}, glow * (1.0f - inside)));
        return scaled(c, radialSpot(u, v, 0.5f, 1.0f));
    });
}

static Image starfield() {
    Image sky = paint(512, 512, [](float u, float v) {
        float gas = std::pow(tiledFbm(u, v, 3, 6, 31), 2.5f);
        float veil = tiledFbm(u, v, 2, 4, 32);
        Colour nebula = mix(Colour{0.35f, 0.1f, 0.5f}, Colour{0.05f, 0.3f, 0.55f}, veil);
        return added(Colour{0.0f, 0.0f, 0.03f}, scaled(nebula, gas * 0.7f));
    });
    scatterStars(sky, 1600, 33, 1.0f, Colour{0.8f, 0.9f, 1.0f});
    return sky;
}

// Light falling down the screen: thin streaks, bright at their lower heads, on a deep blue haze.
static Image fallingLight() {
    const int size = 256;
    Image light = paint(size, size, [](float u, float v) {
        float haze = 0.5f * tiledFbm(u, v * 0.25f, 4, 4, 41);
        return scaled(Colour{0.02f, 0.08f, 0.25f}, 0.4f + haze + 0.6f * (1.0f - v));
    });
    Scatter s{42};
    for (int i = 0; i < 110; ++i) {
        float x = scatterNext(s) * size;
        float head = scatterNext(s) * size;
        float length = 30.0f + scatterNext(s) * 120.0f;
        Colour tint = mix(Colour{0.3f, 0.7f, 1.0f}, Colour{0.9f, 0.95f, 1.0f}, scatterNext(s));
        for (float t = 0.0f; t < length; t += 1.0f)
            addDot(light, x, head - t, 0.7f, scaled(tint, 0.35f * std::pow(1.0f - t / length, 2.0f)));
        addDot(light, x, head, 1.6f, scaled(tint, 0.6f));
    }
    return flipVertical(light);
}

static Image vividPlasma() {
    const std::vector<RampStop> fire = {{0.0f, {0.3f, 0.0f, 0.6f}},  {0.25f, {1.0f, 0.1f, 0.5f}},
                                        {0.5f, {1.0f, 0.6f, 0.0f}},  {0.7f, {1.0f, 1.0f, 0.4f}},
                                        {0.85f, {0.1f, 0.8f, 1.0f}}, {1.0f, {0.3f, 0.0f, 0.6f}}};
    return paint(256, 256, [&](float u, float v) {
        float warp = tiledFbm(u, v, 4, 4, 51);
        float wave = std::sin(tau * (2.0f * u + warp)) + std::sin(tau * (3.0f * v + warp)) +
                     std::sin(tau * (u + v + 2.0f * warp));
        float value = wave * 0.25f + tiledFbm(u, v, 8, 3, 52) * 0.5f;
        return rampColour(fire, value - std::floor(value));
    });
}

static Image pastelCloud() {
    const std::vector<RampStop> pastel = {{0.0f, {0.45f, 0.6f, 0.9f}},
                                          {0.5f, {0.7f, 0.75f, 0.95f}},
                                          {0.75f, {0.9f, 0.85f, 1.0f}},
                                          {1.0f, {1.0f, 1.0f, 1.0f}}};
    return paint(256, 256, [&](float u, float v) {
        return rampColour(pastel, smoothStep(0.3f, 0.8f, tiledFbm(u, v, 3, 6, 61)));
    });
}

// A dim spiral of dust that fades to black before the edges of the square it lies on.
static Image darkCloud() {
    return paint(256, 256, [](float u, float v) {
        float dx = u - 0.5f;
        float dy = v - 0.5f;
        float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
        float angle = std::atan2(dy, dx);
        float dust = tiledFbm(u, v, 4, 6, 71);
        float arms = std::pow(0.5f + 0.5f * std::cos(2.0f * angle - 9.0f * r + 3.0f * dust), 2.0f);
        float density = std::pow(dust, 1.2f) * (0.2f + 0.8f * arms) * smoothStep(1.0f, 0.45f, r);
        Colour c = mix(Colour{0.3f, 0.15f, 0.45f}, Colour{0.55f, 0.35f, 0.25f}, dust);
        return scaled(c, density * 1.3f);
    });
}

static Image planetSurface() {
    const std::vector<RampStop> terrain = {{0.0f, {0.02f, 0.08f, 0.3f}},  {0.45f, {0.1f, 0.35f, 0.6f}},
                                           {0.5f, {0.85f, 0.8f, 0.55f}},  {0.56f, {0.25f, 0.55f, 0.2f}},
                                           {0.72f, {0.45f, 0.35f, 0.2f}}, {0.85f, {0.6f, 0.55f, 0.5f}},
                                           {1.0f, {1.0f, 1.0f, 1.0f}}};
    return paint(256, 256, [&](float u, float v) {
        float height = smoothStep(0.2f, 0.8f, tiledFbm(u, v, 4, 7, 81));
        float pole = smoothStep(0.38f, 0.48f, std::fabs(v - 0.5f));
        return mix(rampColour(terrain, height), Colour{0.95f, 0.97f, 1.0f}, pole);
    });
}

// Riveted metal panels with a glowing seam every other row; eight by eight, tiling seamlessly.
static Image tunnelPanels() {
    return paint(256, 256, [](float u, float v) {
        float pu = u * 8.0f - std::floor(u * 8.0f);
        float pv = v * 8.0f - std::floor(v * 8.0f);
        float bevel = smoothStep(0.0f, 0.08f, pu) * smoothStep(1.0f, 0.92f, pu) * smoothStep(0.0f, 0.08f, pv) *
                      smoothStep(1.0f, 0.92f, pv);
        float grime = tiledFbm(u, v, 8, 4, 91);
        float metal = (0.25f + 0.35f * bevel + 0.2f * grime) * (0.8f + 0.2f * (1.0f - pv));
        float rx = pu - 0.12f, ry = pv - 0.12f;
        float rivet = std::exp(-(rx * rx + ry * ry) * 900.0f);
        int row = static_cast<int>(std::floor(v * 8.0f));
        float seam = (row % 2 == 0) ? std::exp(-std::fabs(pv - 0.5f) * 60.0f) : 0.0f;
        return added(added(scaled(Colour{0.6f, 0.65f, 0.75f}, metal), scaled(Colour{1.0f, 1.0f, 1.0f}, rivet * 0.5f)),
                     scaled(Colour{0.2f, 0.9f, 1.0f}, seam));
    });
}

static Image storyBackdrop(bool tunnel) {
    Image ground = paint(256, 256, [tunnel](float u, float v) {
        float dx = u - 0.3f;
        float dy = v - 0.55f;
        float d = std::sqrt(dx * dx + dy * dy);
        if (!tunnel) return Colour{0.02f, 0.03f + 0.1f * v, 0.15f + 0.15f * v};
        float ring = std::pow(0.5f + 0.5f * std::cos(d * 60.0f), 4.0f) * std::exp(-d * 2.0f);
        return added(Colour{0.05f, 0.0f, 0.12f}, scaled(Colour{0.7f, 0.2f, 1.0f}, ring * 0.6f));
    });
    scatterStars(ground, 140, 101, 0.9f, Colour{0.9f, 0.9f, 1.0f});
    return ground;
}

static Image storyPicture(const DuckPose& pose, bool tunnel) {
    return flipVertical(duckPicture(256, pose, storyBackdrop(tunnel), 1.0));
}

// The duck card is shown half a turn round on a quad with t = 0 at the bottom, so it is mirrored left
// to right; the quad is taller than the screen, so the duck keeps to the middle.
static Image duckCard() {
    Image space = blankImage(512, 512);
    scatterStars(space, 250, 111, 0.8f, Colour{0.8f, 0.9f, 1.0f});
    return mirrorHorizontal(duckPicture(512, DuckPose{0.8f, 1.0f, false}, space, 0.75));
}

// The character glyph file number i + 1 draws: a-z, space, apostrophe, comma, full stop.
static char glyphCharacter(int i) {
    static const char extra[] = " ',.";
    return i < 26 ? static_cast<char>('a' + i) : extra[i - 26];
}

std::vector<TextureAsset> textureAssets() {
    std::vector<TextureAsset> assets = {
        {"data/Kwarn.jpg",
         [] {
             return titleCard("kwarn", {1.0f, 1.0f, 0.7f}, {1.0f, 0.45f, 0.0f}, {1.0f, 0.35f, 0.05f});
         }},
        {"data/Presents.jpg",
         [] {
             return titleCard("presents", {0.8f, 1.0f, 1.0f}, {0.1f, 0.5f, 1.0f}, {0.1f, 0.4f, 1.0f});
         }},
        {"data/Zorb.jpg",
         [] {
             return titleCard("zorb", {1.0f, 0.8f, 1.0f}, {0.9f, 0.1f, 0.8f}, {0.8f, 0.1f, 1.0f});
         }},
        {"data/zorbtxt.jpg", zorbPattern},
        {"data/fumee.jpg", smokePuff},
        {"data/Et1.jpg",
         [] {
             return storyPicture(DuckPose{1.0f, 0.4f, false}, false);
         }},
        {"data/Et2.jpg",
         [] {
             return storyPicture(DuckPose{-1.0f, 0.4f, false}, false);
         }},
        {"data/sky.jpg", starfield},
        {"data/spotblanc.jpg",
         [] {
             return glowSprite(0.12f, 0.08f, {0.85f, 0.9f, 1.0f}, 0.5f);
         }},
        {"data/texttunel.jpg", tunnelPanels},
        {"data/planete.jpg", planetSurface},
        {"data/chute.jpg", fallingLight},
        {"data/nuagplasma1.jpg", vividPlasma},
        {"data/nuagbleupastel.jpg", pastelCloud},
        {"data/nuagesombre.jpg", darkCloud},
        {"data/particule.jpg",
         [] {
             return glowSprite(0.08f, 0.1f, {0.7f, 0.8f, 1.0f}, 0.0f);
         }},
        {"data/particule1.jpg",
         [] {
             return glowSprite(0.06f, 0.12f, {1.0f, 0.6f, 0.2f}, 0.0f);
         }},
        {"data/particule2.jpg",
         [] {
             return glowSprite(0.08f, 0.08f, {0.5f, 0.5f, 1.0f}, 0.3f);
         }},
        {"data/etoileold.jpg", fivePointStar},
        {"data/canard5.jpg", duckCard},
        {"data/1.jpg",
         [] {
             return storyPicture(DuckPose{0.2f, 1.0f, false}, true);
         }},
        {"data/2.jpg",
         [] {
             return storyPicture(DuckPose{0.0f, 0.5f, true}, true);
         }},
    };
    for (int i = 0; i < 30; ++i)
        assets.push_back({"Font/" + std::to_string(i + 1) + ".jpg", [i] { return glyphCell(64, glyphCharacter(i)); }});
    return assets;
}

std::vector<ModelAsset> modelAssets() {
    return {{"data/wabbalon.obj", duckModel, 3}, {"data/torus.obj", torusModel, 4}, {"data/bizar.obj", knotModel, 4}};
}
