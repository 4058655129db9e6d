// The tunnel: a tapering tube of 16 x 32 vertices that snakes with the clock while its texture streams along it.
#include "effects/tunnel.h"

#include <cmath>
#include <cstdint>

#include "assets/scene_assets.h"
#include "common/draw.h"
#include "platform/clock.h"
#include "platform/gl.h"

enum { RING_SIZE = 16, SECTION_COUNT = 32 };

static float ringCos[RING_SIZE];
static float ringSin[RING_SIZE];
static bool ringTableReady = false;
static float tunnelPhase = 0;

// The wobble frequencies are single-precision constants; the sines themselves are taken in double.
static const float WOBBLE_X1 = 0.037037037f;
static const float WOBBLE_X2 = 0.07692308f;
static const float WOBBLE_Y1 = 0.04f;
static const float WOBBLE_Y2 = 0.05882353f;

static double sinOf(float angle) { return std::sin(static_cast<double>(angle)); }
static double cosOf(float angle) { return std::cos(static_cast<double>(angle)); }

static void drawBackgroundPlane(int32_t t, int backSlot, float backSpin) {
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[backSlot]);
    if (backSpin != 0) glRotatef(static_cast<float>(t) / (backSpin * 50), 0, 0, 1);
    glTranslatef(0, 0, static_cast<float>(t * 0.00125));
    drawBackdrop();
    glPopMatrix();
}

static void fillRingTable() {
    for (int k = 0; k < RING_SIZE; ++k) {
        double a = k * 0.392699081698725;
        ringCos[k] = static_cast<float>(std::cos(a));
        ringSin[k] = static_cast<float>(std::sin(a));
    }
    ringTableReady = true;
}

// Any shape but the two wobbling ones gets the straight tube, so every vertex is always defined.
static void buildGrid(float grid[RING_SIZE][SECTION_COUNT][3], float taperX, float taperY, int shape, float p) {
    bool wobble = shape == 0 || shape == 1;
    // Subtracting the wobble of cross-section 0 keeps the mouth centred in x; in y the factor 2 against
    // the sections' 2.5 leaves the whole tube bobbing by half a unit.
    float w1 = static_cast<float>(2 * sinOf(p * WOBBLE_X1));
    float w2 = static_cast<float>(2 * cosOf(p * WOBBLE_Y1));
    float w3 = static_cast<float>(cosOf(p * WOBBLE_X2));
    float w4 = static_cast<float>(sinOf(p * WOBBLE_Y2));
    for (int k = 0; k < RING_SIZE; ++k) {
        float c = ringCos[k], s = ringSin[k];
        for (int n = 0; n < SECTION_COUNT; ++n) {
            float* v = grid[k][n];
            float halfWidth = 3 - n / taperX, halfHeight = 3 - n / taperY;
            if (wobble) {
                float q = 2 * n + p;
                v[0] = static_cast<float>(c * halfWidth + 2 * sinOf(q * WOBBLE_X1) + cosOf(q * WOBBLE_X2) - w1 - w3);
                v[1] = static_cast<float>(s * halfHeight + 2.5 * cosOf(q * WOBBLE_Y1) + sinOf(q * WOBBLE_Y2) - w2 - w4);
            } else {
                v[0] = c * halfWidth;
                v[1] = s * halfHeight;
            }
            v[2] = static_cast<float>(-n);
        }
    }
}

static void setTubeBlend(int blendMode) {
    if (blendMode == 0) {
        setOpaqueMode();
    } else if (blendMode == 1) {
        // The depth test stays as the caller left it, so the second tube is tested against the first.
        glDepthFunc(GL_LESS);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_BLEND);
    }
}

static void emitVertex(const float* v, float s, float t) {
    glTexCoord2f(s, t);
    glVertex3f(v[0], v[1], v[2]);
}

void drawTunnel(float taperX, float taperY, int scrollDivisor, int shape, int tubeSlot, int backSlot, int blendMode,
                float backSpin) {
    int32_t t = static_cast<int32_t>(tickCount() - demoStartTick);
    if (shape == 0) drawBackgroundPlane(t, backSlot, backSpin);
    if (!ringTableReady) fillRingTable();
    tunnelPhase = static_cast<float>(t / 14);

    float tunnelGrid[RING_SIZE][SECTION_COUNT][3];
    buildGrid(tunnelGrid, taperX, taperY, shape, tunnelPhase);

    glPushMatrix();
    glScalef(5.25f, 5.5f, 10);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[tubeSlot]);
    setTubeBlend(blendMode);

    float flow = (1.0f / static_cast<float>(scrollDivisor)) * tunnelPhase;
    for (int n = 0; n + 1 < SECTION_COUNT; ++n) {
        float t0 = n * 0.03125f + flow, t1 = (n + 1) * 0.03125f + flow;
        glBegin(GL_QUADS);
        for (int k = 0; k + 1 < RING_SIZE; ++k) {
            float s0 = (k - 1) * 0.125f, s1 = k * 0.125f;
            emitVertex(tunnelGrid[k][n], s0, t0);
            emitVertex(tunnelGrid[k + 1][n], s1, t0);
            emitVertex(tunnelGrid[k + 1][n + 1], s1, t1);
            emitVertex(tunnelGrid[k][n + 1], s0, t1);
        }
        // Angle 0 comes back at s 1.875, the same place as its -0.125 under the repeat wrap.
        emitVertex(tunnelGrid[RING_SIZE - 1][n], 1.75f, t0);
        emitVertex(tunnelGrid[0][n], 1.875f, t0);
        emitVertex(tunnelGrid[0][n + 1], 1.875f, t1);
        emitVertex(tunnelGrid[RING_SIZE - 1][n + 1], 1.75f, t1);
        glEnd();
    }
    glPopMatrix();
}
