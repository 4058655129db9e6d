// The duck: its display list under per-frame wobble and spin, and the smoke that rocks along with it.
#include "effects/duck.h"

#include <cmath>
#include <cstring>

#include "assets/scene_assets.h"
#include "common/random.h"
#include "platform/gl.h"

Particle smokeParticles[SMOKE_PARTICLES];
static int smokeReady = 0;
static float wobbleAngle = 0; // radians
static float spinAngle = 0;   // degrees

// A spent particle takes four values, in this order: life, x, y, speed.
static void respawnSmoke(Particle& p) {
    p.f[PARTICLE_LIFE] = (nextRandom() % 1000) * 0.01;
    p.f[PARTICLE_X] = (nextRandom() % 1000) * 0.001;
    p.f[PARTICLE_Y] = (nextRandom() % 1000) * 0.001;
    p.f[PARTICLE_SPEED] = (nextRandom() % 100) * 0.0001;
    p.f[PARTICLE_Z] = 0.5f;
}

static void drawSmoke() {
    if (!smokeReady) {
        smokeReady = 1;
        std::memset(smokeParticles, 0, sizeof smokeParticles);
    }
    // Undoes the duck's tilt, so unrocked smoke streams straight at the viewer.
    glRotatef(90, 1, 0, 0);
    glTranslatef(-0.075f, -0.25f, 0);
    glScalef(0.05f, 0.05f, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_FUMEE]);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    for (Particle& p : smokeParticles) {
        if (p.f[PARTICLE_LIFE] <= 0) respawnSmoke(p);
        float x = p.f[PARTICLE_X], y = p.f[PARTICLE_Y], z = p.f[PARTICLE_Z];
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(x - 0.1, y - 0.1, z);
        glTexCoord2f(1, 0);
        glVertex3f(x + 0.1, y - 0.1, z);
        glTexCoord2f(1, 1);
        glVertex3f(x + 0.1, y + 0.1, z);
        glTexCoord2f(0, 1);
        glVertex3f(x - 0.1, y + 0.1, z);
        glEnd();
        p.f[PARTICLE_Z] = z + p.f[PARTICLE_SPEED];
        p.f[PARTICLE_LIFE] -= 0.1;
    }
}

void drawDuck(bool wobble, bool smoke, bool spin) {
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // The model's +z ends up pointing up the screen.
    glTranslatef(0, 0, -1);
    glRotatef(90, -1, 0, 0);
    if (wobble) {
        wobbleAngle += 0.03;
        glRotatef(static_cast<float>(20 * std::sin(static_cast<double>(wobbleAngle))), 0, 1, 0);
        glRotatef(static_cast<float>(20 * std::cos(static_cast<double>(wobbleAngle))), 0, 0, 1);
    }
    if (spin) {
        spinAngle += 1;
        glRotatef(spinAngle, 0, 0, 1);
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glCallList(duckList);
    if (smoke) drawSmoke();
    glPopMatrix();
}
