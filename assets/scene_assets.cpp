// The scene asset set and its start-up.
#include "assets/scene_assets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "assets/point_cloud.h"
#include "assets/texture_loader.h"
#include "effects/galaxy_model.h"
#include "platform/clock.h"

// Entries follow the SceneTexture enum slot by slot. texttunel.jpg appears twice, so TEX_TEXTTUNEL
// and TEX_TEXTTUNEL2 get separate texture names.
const char* const sceneTextureFiles[SCENE_TEXTURE_COUNT] = {
    "data\\Kwarn.jpg",       "data\\Presents.jpg",    "data\\Zorb.jpg",
    "data\\zorbtxt.jpg",     "data\\fumee.jpg",       "data\\Et1.jpg",
    "data\\Et2.jpg",         "data\\sky.jpg",         "data\\spotblanc.jpg",
    "data\\texttunel.jpg",   "data\\planete.jpg",     "data\\chute.jpg",
    "data\\texttunel.jpg",   "data\\nuagplasma1.jpg", "data\\nuagbleupastel.jpg",
    "data\\nuagesombre.jpg", "data\\particule.jpg",   "data\\particule1.jpg",
    "data\\particule2.jpg",  "data\\etoileold.jpg",   "data\\canard5.jpg",
    "data\\1.jpg",           "data\\2.jpg",
};

GLuint sceneTextures[SCENE_TEXTURE_COUNT];
GLuint fontTextures[FONT_TEXTURE_COUNT];
GLUquadric* quadric = nullptr;
GLuint duckList = 0;
// Clouds start empty, so releasePointClouds has nothing to free for a file that was never read.
PointCloud duckCloud = {0, nullptr};
PointCloud torusCloud = {0, nullptr};
PointCloud bizarCloud = {0, nullptr};
uint32_t demoStartTick = 0;

// The bind is recorded with the name slot 3 holds now, so the textures must be loaded first.
static void compileDuckList() {
    const float scale = 0.0002f;
    duckList = glGenLists(1);
    glNewList(duckList, GL_COMPILE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_ZORBTXT]);
    // Each three consecutive points make one triangle, and the position doubles as the 3-D texture
    // coordinate.
    glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < duckCloud.count; ++i) {
        const float* p = duckCloud.points + 3 * i;
        const float x = scale * p[0], y = scale * p[1], z = scale * p[2];
        glTexCoord3f(x, y, z);
        glVertex3d(x, y, z);
    }
    glEnd();
    glEndList();
}

StartupProfile startupProfile;

// Milliseconds since mark, moving mark on.
static double lap(std::chrono::steady_clock::time_point& mark) {
    auto now = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
    return ms;
}

int initScene() {
    const auto start = std::chrono::steady_clock::now();
    auto mark = start;
    glClearColor(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    quadric = gluNewQuadric();
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricTexture(quadric, GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    // A file that fails leaves 0 in its slot, and the loading carries on with the next.
    for (int slot = 0; slot < SCENE_TEXTURE_COUNT; ++slot)
        sceneTextures[slot] = textureLoader.loadTexture(sceneTextureFiles[slot]);
    for (int i = 0; i < FONT_TEXTURE_COUNT; ++i) {
        char path[32];
        // The glyph files are Font\1.jpg through Font\30.jpg.
        std::snprintf(path, sizeof path, "Font\\%d.jpg", i + 1);
        fontTextures[i] = textureLoader.loadTexture(path);
    }
    startupProfile.textures = lap(mark);
    duckCloud.points = readPointCloud("data\\wabbalon.obj", duckCloud.count);
    startupProfile.clouds = lap(mark);
    compileDuckList();
    startupProfile.displayList = lap(mark);
    torusCloud.points = readPointCloud("data\\torus.obj", torusCloud.count);
    // The clouds figure adds up all three file reads, with the display list and the galaxy timed
    // separately between them.
    startupProfile.clouds += lap(mark);
    // Nothing before this draws from nextRandom, so the galaxy is the same in every run.
    buildGalaxy();
    startupProfile.galaxy = lap(mark);
    bizarCloud.points = readPointCloud("data\\bizar.obj", bizarCloud.count);
    startupProfile.clouds += lap(mark);
    // Taken from the last lap mark, so the total is exactly the sum of the phases.
    startupProfile.total = std::chrono::duration<double, std::milli>(mark - start).count();
    // Taken last so that loading, and any failure box the user dismisses, lies before time zero.
    demoStartTick = tickCount();
    return 1;
}

void releaseQuadric() {
    // A null quadric, from a failed start-up or an earlier release, is skipped, so a second call
    // does nothing.
    if (quadric) gluDeleteQuadric(quadric);
    quadric = nullptr;
}

void releasePointClouds() {
    // Each array is freed and nulled; a second call frees null pointers only.
    for (PointCloud* cloud : {&duckCloud, &torusCloud, &bizarCloud}) {
        std::free(cloud->points);
        cloud->points = nullptr;
    }
}
