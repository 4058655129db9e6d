// Everything the scenes draw from: textures by slot, glyph textures, the quadric, the clouds, the duck list.
#pragma once
#include <cstdint>

#include "common/types.h"
#include "platform/gl.h"

// clang-format off: the slots in rows, as the slot table lists them
enum SceneTexture {
    TEX_KWARN,
    TEX_PRESENTS,
    TEX_ZORB,
    TEX_ZORBTXT,
    TEX_FUMEE,
    TEX_ET1,
    TEX_ET2,
    TEX_SKY,
    TEX_SPOTBLANC,
    TEX_TEXTTUNEL,
    TEX_PLANETE,
    TEX_CHUTE,
    TEX_TEXTTUNEL2,
    TEX_NUAGPLASMA1,
    TEX_NUAGBLEUPASTEL,
    TEX_NUAGESOMBRE,
    TEX_PARTICULE,
    TEX_PARTICULE1,
    TEX_PARTICULE2,
    TEX_ETOILEOLD,
    TEX_CANARD5,
    TEX_IMG1,
    TEX_IMG2,
    SCENE_TEXTURE_COUNT
};
// clang-format on
enum { FONT_TEXTURE_COUNT = 30 };

extern const char* const sceneTextureFiles[SCENE_TEXTURE_COUNT];

extern GLuint sceneTextures[SCENE_TEXTURE_COUNT]; // 0 where a file failed to load
extern GLuint fontTextures[FONT_TEXTURE_COUNT];
extern GLUquadric* quadric;
extern GLuint duckList;
extern PointCloud duckCloud;
extern PointCloud torusCloud;
extern PointCloud bizarCloud;
extern uint32_t demoStartTick; // elapsed time is tickCount() - demoStartTick, modulo 2^32

// Where start-up time went, in milliseconds, for the benchmark.
struct StartupProfile {
    double total, textures, clouds, displayList, galaxy;
};
extern StartupProfile startupProfile;

// Sets the default GL state and loads every asset; takes demoStartTick last. Always returns 1.
int initScene();

// Frees the three point arrays (their counts stay).
void releasePointClouds();
// Frees the spheres' quadric; a window opened again in the same run makes its own.
void releaseQuadric();
