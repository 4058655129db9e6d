// The galaxy's three star populations on logarithmic spirals, and the fixed camera of the galaxy scene.
#pragma once
#include "common/types.h"

enum { GALAXY_POP1_COUNT = 200, GALAXY_POP2_COUNT = 200, GALAXY_POP3_COUNT = 800 };

extern GalaxyStar galaxyPop1[GALAXY_POP1_COUNT];
extern GalaxyStar galaxyPop2[GALAXY_POP2_COUNT];
extern GalaxyStar galaxyPop3[GALAXY_POP3_COUNT];
extern float galaxyEye[3];
extern float galaxyTarget[3];
extern float galaxyUp[3];

// Sets the camera vectors and fills the three populations from the first values of nextRandom.
void buildGalaxy();
