// The galaxy scene: three star populations as billboards, a cloud plane, a trembling camera.
#include "effects/galaxy.h"

#include <cmath>
#include <cstdint>

#include "assets/scene_assets.h"
#include "effects/galaxy_model.h"
#include "platform/clock.h"
#include "platform/gl.h"

// Whole degrees, one per 50 ms of demo time, set at the start of every drawGalaxy; the star
// rotations read it as degrees, the camera sway as radians.
static float galaxyAngle = 0;

static const double DEGREES_TO_RADIANS = 0.017453292519943334;

float vecLength(const float v[3]) { return static_cast<float>(std::sqrt(vecDot(v, v))); }

float vecDot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Angle in degrees between q and straight down: the normalised dot product's acos times 180/pi.
// For q = (0, -50, -40) the cosine is 50/64.03, about 0.781, giving about 38.7 degrees.
static float degreesFromDown(const float q[3]) {
    const float down[3] = {0, -1, 0};
    float cosine = vecDot(down, q) / (vecLength(down) * vecLength(q));
    return static_cast<float>(std::acos(static_cast<double>(cosine)) * 180 * 0.31830988618378997);
}

// A square in the plane y = 0, its texture's s running along z.
static void drawFlatSquare(float h) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-h, 0, -h);
    glTexCoord2f(1, 0);
    glVertex3f(-h, 0, h);
    glTexCoord2f(1, 1);
    glVertex3f(h, 0, h);
    glTexCoord2f(0, 1);
    glVertex3f(h, 0, -h);
    glEnd();
}

// Reads only the fixed eye and target, not the swaying eye gluLookAt gets, so every sprite gets
// the same two rotations: with buildGalaxy's vectors d is (0, -50, -40), the first turn is 0
// degrees and the second about 38.7. It changes the current matrix without saving it, so callers
// push and pop around it.
void drawBillboard(float halfSize) {
    float d[3] = {galaxyTarget[0] - galaxyEye[0], galaxyTarget[1] - galaxyEye[1], galaxyTarget[2] - galaxyEye[2]};
    const float onXy[3] = {d[0], d[1], 0};
    const float onYz[3] = {0, d[1], d[2]};
    glRotatef(-degreesFromDown(onXy), 1, 0, 1);
    glRotatef(degreesFromDown(onYz), 1, 1, 0);
    drawFlatSquare(halfSize);
}

// Population 1 is warped out of its plane by 0.02 X Z rather than turned as a whole.
static void drawFlatPopulation() {
    // The same turn about y as glRotatef(-galaxyAngle, 0, 1, 0), worked out per star so the turned
    // x and z are known for the warp; y is flattened to 0.
    double a = galaxyAngle * DEGREES_TO_RADIANS;
    double c = std::cos(a), s = std::sin(a);
    for (const GalaxyStar& star : galaxyPop1) {
        glColor3f(star.red, star.green, star.blue);
        glPushMatrix();
        double x = star.x * c - star.z * s;
        double z = star.x * s + star.z * c;
        glTranslatef(static_cast<float>(x), 0, static_cast<float>(0.02 * x * z));
        drawBillboard(5);
        glPopMatrix();
    }
}

static void drawSpinningPopulation(const GalaxyStar* stars, int count, float halfSize) {
    for (int i = 0; i < count; ++i) {
        const GalaxyStar& star = stars[i];
        glColor4f(star.red, star.green, star.blue, 1);
        glPushMatrix();
        // buildArms gives spinRate values from 0.1 to 1.09, so stars of one arm drift apart as the
        // angle grows.
        double a = galaxyAngle * star.spinRate * DEGREES_TO_RADIANS;
        double c = std::cos(a), s = std::sin(a);
        glTranslatef(static_cast<float>(star.x * c - star.z * s), star.y, static_cast<float>(star.x * s + star.z * c));
        drawBillboard(halfSize);
        glPopMatrix();
    }
}

static void drawCloudPlane() {
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_NUAGESOMBRE]);
    glPushMatrix();
    glRotatef(-galaxyAngle, 0, 1, 0);
    drawFlatSquare(60);
    glPopMatrix();
}

void drawGalaxy() {
    glClear(GL_COLOR_BUFFER_BIT);
    // Additive blending without a depth test: overlapping sprites brighten, and the drawing order
    // does not change the picture.
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glTranslatef(0, 0, -10);

    int32_t elapsed = static_cast<int32_t>(tickCount() - demoStartTick);
    // Integer division comes first: 1234 ms gives 24, so the angle moves only in whole steps.
    galaxyAngle = static_cast<float>(elapsed / 50);
    // The angle jumps a whole radian every 50 ms, so the eye's height trembles while its z sways.
    gluLookAt(galaxyEye[0], galaxyEye[1] + std::cos(static_cast<double>(galaxyAngle)),
              galaxyEye[2] + std::sin(0.2 * galaxyAngle), galaxyTarget[0], galaxyTarget[1], galaxyTarget[2],
              galaxyUp[0], galaxyUp[1], galaxyUp[2]);

    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_PARTICULE1]);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawFlatPopulation();
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_PARTICULE2]);
    drawSpinningPopulation(galaxyPop2, GALAXY_POP2_COUNT, 2);
    drawSpinningPopulation(galaxyPop3, GALAXY_POP3_COUNT, 1);
    // The plane turns with population 1, by the same angle in the same direction.
    drawCloudPlane();
}
