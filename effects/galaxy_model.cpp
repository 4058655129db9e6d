// Galaxy model: star records and camera vectors, filled once at start-up.
#include "effects/galaxy_model.h"

GalaxyStar galaxyPop1[GALAXY_POP1_COUNT];
GalaxyStar galaxyPop2[GALAXY_POP2_COUNT];
GalaxyStar galaxyPop3[GALAXY_POP3_COUNT];
float galaxyEye[3];
float galaxyTarget[3];
float galaxyUp[3];
