// The scene asset set and its start-up.
#include "assets/scene_assets.h"

#include <cstdlib>
#include <initializer_list>

#include "platform/clock.h"

const char* const sceneTextureFiles[SCENE_TEXTURE_COUNT] = {
    "data\\Kwarn.jpg",          "data\\Presents.jpg",    "data\\Zorb.jpg",
    "data\\zorbtxt.jpg",        "data\\fumee.jpg",       "data\\Et1.jpg",
    "data\\Et2.jpg",            "data\\sky.jpg",         "data\\spotblanc.jpg",
    "data\\texttunel.jpg",      "data\\planete.jpg",     "data\\chute.jpg",
    "data\\texttunel.jpg",      "data\\nuagplasma1.jpg", "data\\nuagbleupastel.jpg",
    "data\\nuagesombre.jpg",    "data\\particule.jpg",   "data\\particule1.jpg",
    "data\\particule2.jpg",     "data\\etoileold.jpg",   "data\\canard5.jpg",
    "data\\1.jpg",              "data\\2.jpg",
};

GLuint sceneTextures[SCENE_TEXTURE_COUNT];
GLuint fontTextures[FONT_TEXTURE_COUNT];
GLUquadric* quadric = nullptr;
GLuint duckList = 0;
PointCloud duckCloud = {0, nullptr};
PointCloud torusCloud = {0, nullptr};
PointCloud bizarCloud = {0, nullptr};
uint32_t demoStartTick = 0;

int initScene() {
    glClearColor(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    quadric = gluNewQuadric();
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricTexture(quadric, GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    demoStartTick = tickCount();
    return 1;
}

void releasePointClouds() {
    for (PointCloud* cloud : {&duckCloud, &torusCloud, &bizarCloud}) {
        std::free(cloud->points);
        cloud->points = nullptr;
    }
}
