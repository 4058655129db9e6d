// The schedule: twelve windows of elapsed time, each tested against a fresh clock reading, then the end.
#include "timeline/timeline.h"

#include "app/demo.h"
#include "assets/scene_assets.h"
#include "common/draw.h"
#include "effects/duck.h"
#include "effects/galaxy.h"
#include "effects/planets.h"
#include "effects/star_rain.h"
#include "effects/title_cards.h"
#include "effects/torus.h"
#include "effects/tunnel.h"
#include "effects/vortex.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "text/screens.h"

float approachDepth = -200.0f;
static int drawnWindow = 0;

static uint32_t elapsed() { return tickCount() - demoStartTick; }

static void titleScene() { drawTitleCards(); }

static void starRainScene() {
    glClearColor(0, 0, 0, 0); // takes effect from the next frame's clear
    glTranslatef(0, 0, -1);
    drawStarRain();
    drawDuck(true, true, false);
    drawStoryText1();
}

// A strobe frame shows only its flat colour: cleared once with the colour left from before, then again.
static void strobe(float level) {
    glClearColor(level, level, level, level);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
static void whiteFlash() { strobe(1); }
static void blackFlash() { strobe(0); }

static void tunnelScene() {
    glTranslatef(0, 0, -1);
    drawTunnel(12.0f, 12.0f, 50, 1, 13, 0, 0, 1.0f);
    drawTunnel(11.5f, 11.5f, -50, 1, 4, 0, 1, 0.0f);
    drawDuck(true, true, false);
    drawStoryText2();
}

static void galaxyScene() { drawGalaxy(); }

// The approach is counted in drawn frames; the 110 s mark is looked at only once it has arrived.
static void planetScene() {
    if (approachDepth < -30.0f) {
        glTranslatef(0, 0, -1);
        approachDepth = static_cast<float>(approachDepth + 0.2);
        drawPlanets(approachDepth, 1);
        drawDuck(true, true, false);
        return;
    }
    if (elapsed() < 110000) {
        glTranslatef(0, 0, -1);
        drawPlanets(approachDepth, 0);
        drawDuck(true, true, false);
        return;
    }
    // The duck card, drawn with the state the previous frame's duck left (additive, replace).
    glRotatef(-180, 0, 0, 1);
    glTranslatef(0, 0, -2);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_CANARD5]);
    drawUnitQuad();
}

static void vortexScene() {
    glTranslatef(0, 0, -1);
    drawVortex(1);
    drawPointTorus(10, -0.4f, 1);
    drawCredits();
}

// The sky sets its own depth, blend and texture, but takes the colour and texture mode the text left.
static void skyScene() {
    glTranslatef(0, 0, -1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_SKY]);
    drawBackdrop();
    drawDuck(false, false, true);
    drawGreetings();
}

static void closingScene() {
    glTranslatef(0, 0, -1);
    drawTwinTori();
    drawEndCaptions();
}

struct ScheduleWindow {
    uint32_t until;
    void (*draw)();
};

static const ScheduleWindow schedule[] = {
    {19500, titleScene},   {50500, starRainScene}, {50550, whiteFlash},  {50600, blackFlash},
    {50650, whiteFlash},   {50700, blackFlash},    {85000, tunnelScene}, {105000, galaxyScene},
    {120000, planetScene}, {135000, vortexScene},  {155000, skyScene},   {170000, closingScene},
};

static_assert(sizeof schedule / sizeof schedule[0] == SCHEDULE_WINDOWS, "one entry per window");

void renderFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    for (int i = 0; i < SCHEDULE_WINDOWS; ++i) {
        if (elapsed() < schedule[i].until) {
            drawnWindow = i + 1;
            schedule[i].draw();
            return;
        }
    }
    drawnWindow = 0;
    doneFlag = true;
}

int lastDrawnWindow() { return drawnWindow; }

const SceneSpan sceneSpans[SCENE_COUNT] = {
    {"title cards", 0, 19500},  {"star rain", 19500, 50500}, {"strobe", 50500, 50700},
    {"tunnel", 50700, 85000},   {"galaxy", 85000, 105000},   {"planets", 105000, 120000},
    {"vortex", 120000, 135000}, {"sky", 135000, 155000},     {"twin tori", 155000, 170000},
};

int sceneAt(uint32_t ms) {
    for (int i = 0; i < SCENE_COUNT; ++i)
        if (ms < sceneSpans[i].to) return i;
    return -1;
}
