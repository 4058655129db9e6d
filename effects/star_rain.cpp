// Star rain: sprites placed from the shared random sequence, moved a fixed step per drawn frame.
#include "effects/star_rain.h"

#include <cstring>

#include "assets/scene_assets.h"
#include "common/draw.h"
#include "common/random.h"
#include "platform/gl.h"

Particle rainParticles[RAIN_PARTICLES];
static int rainReady = 0;

// x and y each take a value and then a sign from the sequence, in that order.
static float randomSigned(int range) {
    float v = (nextRandom() % range) * 0.001f;
    return nextRandom() % 2 ? -v : v;
}

static void placeAcross(Particle& p) {
    p.f[PARTICLE_SPEED] = 0.03f;
    p.f[PARTICLE_X] = randomSigned(5000);
    p.f[PARTICLE_Y] = randomSigned(3000);
}

void drawStarRain() {
    glPushMatrix();
    if (!rainReady) {
        std::memset(rainParticles, 0, sizeof rainParticles);
        for (Particle& p : rainParticles) {
            placeAcross(p);
            p.f[PARTICLE_Z] = (nextRandom() % 10000) * -0.001f;
        }
        rainReady = 1;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_SPOTBLANC]);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBegin(GL_QUADS);
    for (Particle& p : rainParticles) {
        float x = p.f[PARTICLE_X], y = p.f[PARTICLE_Y], z = p.f[PARTICLE_Z];
        glTexCoord2f(0, 0);
        glVertex3f(x - 0.05, y - 0.05, z);
        glTexCoord2f(1, 0);
        glVertex3f(x + 0.05, y - 0.05, z);
        glTexCoord2f(1, 1);
        glVertex3f(x + 0.05, y + 0.05, z);
        glTexCoord2f(0, 1);
        glVertex3f(x - 0.05, y + 0.05, z);
        p.f[PARTICLE_Z] = z + p.f[PARTICLE_SPEED];
        // Exactly 0 stays one more frame.
        if (p.f[PARTICLE_Z] > 0) {
            placeAcross(p);
            p.f[PARTICLE_Z] = -10;
        }
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_SKY]);
    drawBackdrop();
    glPopMatrix();
}
