// The vortex: 128 rings whose radius and texture twist follow the clock in 120 ms steps.
#include "effects/vortex.h"

#include <cmath>
#include <cstdint>

#include "assets/scene_assets.h"
#include "common/draw.h"
#include "platform/clock.h"
#include "platform/gl.h"

enum { RING_COUNT = 128, SEGMENT_COUNT = 32 };

// Zero at start: the first frame draws the column collapsed onto its axis, and ring 127 never moves.
static float vortexTwist[RING_COUNT];
static float vortexRadius[RING_COUNT];
static float vortexPhase = 0;

// cos and sin of the segment angles j * pi/16 for j = 0..32; the same values the loop would compute.
static double segmentCos[SEGMENT_COUNT + 1];
static double segmentSin[SEGMENT_COUNT + 1];
static bool segmentTableReady = false;

static void fillSegmentTable() {
    for (int j = 0; j <= SEGMENT_COUNT; ++j) {
        double a = j * 0.1963495408493625;
        segmentCos[j] = std::cos(a);
        segmentSin[j] = std::sin(a);
    }
    segmentTableReady = true;
}

static float ringHeight(int i) { return i * 0.04296875f; }

static void emitVertex(float s, int ring, int segment) {
    double r = 0.7 * vortexRadius[ring];
    glTexCoord2f(s, ringHeight(ring));
    glVertex3f(static_cast<float>(r * segmentCos[segment]), ringHeight(ring),
               static_cast<float>(r * segmentSin[segment]));
}

static void drawColumn() {
    glPushMatrix();
    glTranslatef(1.5f, -2.5f, -4.6f);
    glBegin(GL_QUADS);
    for (int i = 0; i + 1 < RING_COUNT; ++i) {
        for (int j = 0; j < SEGMENT_COUNT; ++j) {
            emitVertex(static_cast<float>(j * 0.125 + vortexTwist[i]), i, j);
            emitVertex(static_cast<float>(j * 0.125 + vortexTwist[i + 1]), i + 1, j);
            emitVertex(static_cast<float>((j + 1) * 0.125 + vortexTwist[i + 1]), i + 1, j + 1);
            emitVertex(static_cast<float>((j + 1) * 0.125 + vortexTwist[i]), i, j + 1);
        }
    }
    glEnd();
    glPopMatrix();
}

// Two ripples run in opposite directions along the radius; the twist is a slow wave.
static void updateRings(double p) {
    for (int k = 0; k + 1 < RING_COUNT; ++k) {
        vortexTwist[k] = static_cast<float>(0.5 * std::sin(k * 0.08333333333333333 + 0.2 * p));
        vortexRadius[k] =
            static_cast<float>(0.8 + 0.1 * std::sin(0.125 * k + p) + 0.15 * std::sin(0.3333333333333333 * k - 0.8 * p));
    }
}

void drawVortex(int additive) {
    if (!segmentTableReady) fillSegmentTable();
    uint32_t elapsed = tickCount() - demoStartTick;
    vortexPhase = static_cast<float>(elapsed / 120);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_ZORBTXT]);
    selectBlendMode(additive);
    drawColumn();
    // Updated after drawing: each frame shows the rings of the previous call's phase.
    updateRings(vortexPhase);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_CHUTE]);
    drawRectangle(12, 10, -20);
}
