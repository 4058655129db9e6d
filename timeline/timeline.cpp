// The schedule: twelve windows of elapsed time, each read from the clock anew, then the end.
#include "timeline/timeline.h"

#include "app/demo.h"
#include "assets/scene_assets.h"
#include "common/draw.h"
#include "platform/clock.h"
#include "platform/gl.h"

float approachDepth = -200.0f;

static uint32_t elapsed() { return tickCount() - demoStartTick; }

static void strobe(float level) {
    glClearColor(level, level, level, level);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

static void planetApproach() {
    if (approachDepth < -30.0f) {
        glTranslatef(0, 0, -1);
        approachDepth = static_cast<float>(approachDepth + 0.2);
        return;
    }
    if (elapsed() < 110000) {
        glTranslatef(0, 0, -1);
        return;
    }
    // The duck card, drawn with the state the previous frame's duck left (additive, replace).
    glRotatef(-180, 0, 0, 1);
    glTranslatef(0, 0, -2);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_CANARD5]);
    drawUnitQuad();
}

static void skyScene() {
    glTranslatef(0, 0, -1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_SKY]);
    drawBackdrop();
}

void renderFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    if (elapsed() < 19500) {
        return;
    }
    if (elapsed() < 50500) {
        glClearColor(0, 0, 0, 0);
        glTranslatef(0, 0, -1);
        return;
    }
    if (elapsed() < 50550) return strobe(1);
    if (elapsed() < 50600) return strobe(0);
    if (elapsed() < 50650) return strobe(1);
    if (elapsed() < 50700) return strobe(0);
    if (elapsed() < 85000) {
        glTranslatef(0, 0, -1);
        return;
    }
    if (elapsed() < 105000) {
        return;
    }
    if (elapsed() < 120000) return planetApproach();
    if (elapsed() < 135000) {
        glTranslatef(0, 0, -1);
        return;
    }
    if (elapsed() < 155000) return skyScene();
    if (elapsed() < 170000) {
        glTranslatef(0, 0, -1);
        return;
    }
    doneFlag = true;
}
