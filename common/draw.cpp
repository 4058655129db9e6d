// Shared quads and render modes.
#include "common/draw.h"

#include "platform/gl.h"

// Draws a textured quad centred on the z axis in immediate mode, its corners counter-clockwise
// from the lower left with texture coordinates 0 to 1, and switches between additive blending with
// no depth test and opaque drawing with a depth test.
void drawRectangle(float halfWidth, float halfHeight, float z) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-halfWidth, -halfHeight, z);
    glTexCoord2f(1, 0);
    glVertex3f(halfWidth, -halfHeight, z);
    glTexCoord2f(1, 1);
    glVertex3f(halfWidth, halfHeight, z);
    glTexCoord2f(0, 1);
    glVertex3f(-halfWidth, halfHeight, z);
    glEnd();
}

void drawUnitQuad() { drawRectangle(1, 1, 0); }
void drawBackdrop() { drawRectangle(12, 12, -20); }

void setAdditiveMode() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
}

void setOpaqueMode() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
}

// Leaves the same state as setAdditiveMode or setOpaqueMode; only the order of the calls differs.
void selectBlendMode(int additive) {
    if (additive) {
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_BLEND);
    } else {
        glDepthFunc(GL_LESS);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }
}
