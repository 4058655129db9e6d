// The torus scenes: one angle, advanced per call, drives the drift and the rotations of every torus drawn.
#include "effects/torus.h"

#include <cmath>

#include "assets/scene_assets.h"
#include "common/draw.h"
#include "platform/gl.h"

static float torusAngle = 0;

void drawPointTorus(int divisor, float yOffset, int additive) {
    glPushMatrix();
    selectBlendMode(additive);
    // The drift uses the angle before this call's step, the rotations the angle after it.
    double b = 0.2f * torusAngle;
    glTranslatef(static_cast<float>(std::sin(b) / divisor), static_cast<float>(std::cos(b) / divisor + yOffset), -2);
    glRotatef(90, -1, 0, 0);
    torusAngle = static_cast<float>(torusAngle + 0.03);
    double a = torusAngle;
    glRotatef(static_cast<float>(20 * std::sin(a)), 0, 1, 0);
    glRotatef(static_cast<float>(30 * std::cos(a)), 1, 0, 0);
    glRotatef(10 * torusAngle, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_ZORBTXT]);
    glScalef(5, 5, 5);
    // Texture coordinates project the model's x and y; GL drops a trailing incomplete quad.
    // Released clouds keep their count, so the array itself says whether there are points.
    glBegin(GL_QUADS);
    for (int i = 0; torusCloud.points && i < torusCloud.count; ++i) {
        const float* point = torusCloud.points + 3 * i;
        float x = 0.0002f * point[0], y = 0.0002f * point[1], z = 0.0002f * point[2];
        glTexCoord3f(x, y, z);
        glVertex3d(x, y, z);
    }
    glEnd();
    glPopMatrix();
}

void drawTwinTori() {
    drawPointTorus(5, 0.8f, 1);
    drawPointTorus(5, -0.8f, 1);
}
