// The planet system: six quadric spheres in opaque mode in front of a far backdrop.
#include "effects/planets.h"

#include <cmath>

#include "assets/scene_assets.h"
#include "common/draw.h"

// Orbit angles in radians; the start values are radians too, so the moons begin scattered.
static float moonAngle1 = 20;
static float moonAngle2 = 80;
static float moonAngle3 = 140;
static float moonAngle4 = 40;
static float moonAngle5 = 100;

void drawSphere(float radius, float x, float y, float z, GLuint texture) {
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTranslatef(x, y, z);
    // The quadric's polar axis becomes the vertical.
    glRotatef(90, 1, 0, 0);
    gluSphere(quadric, radius, 50, 50);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

static void drawMoon(float radius, float angle, float orbitX, float orbitZ) {
    drawSphere(radius, static_cast<float>(orbitX * std::cos(static_cast<double>(angle))), 0,
               static_cast<float>(orbitZ * std::sin(static_cast<double>(angle))), sceneTextures[TEX_NUAGPLASMA1]);
}

static void drawFarBackdrop() {
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_SKY]);
    drawRectangle(120, 120, -200);
    glPopMatrix();
}

void drawPlanets(float depth, int animateOrbits) {
    glPushMatrix();
    setOpaqueMode();
    glTranslatef(0, 0, depth);
    if (animateOrbits) {
        moonAngle1 = static_cast<float>(moonAngle1 + 0.008);
        moonAngle2 = static_cast<float>(moonAngle2 + 0.006);
        moonAngle3 = static_cast<float>(moonAngle3 + 0.004);
        moonAngle4 = static_cast<float>(moonAngle4 + 0.003);
        moonAngle5 = static_cast<float>(moonAngle5 + 0.001);
    }
    drawSphere(10, 0, 0, 0, sceneTextures[TEX_NUAGPLASMA1]);
    drawMoon(1, moonAngle1, 20, 20);
    drawMoon(2, moonAngle2, 40, 40);
    drawMoon(5, moonAngle3, 60, 60);
    drawMoon(2, moonAngle4, 80, 70);
    drawMoon(1, moonAngle5, 100, 100);
    glPopMatrix();
    // Drawn last and depth-tested, so it hides only what of the system lies beyond it.
    drawFarBackdrop();
}
