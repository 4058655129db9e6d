// The first story scene's background: a thousand sprites raining towards the viewer before a sky.
#pragma once

#include "common/types.h"

enum { RAIN_PARTICLES = 1000 };
extern Particle rainParticles[RAIN_PARTICLES]; // placed on the first call, never reset

// One frame: draws every sprite, moves it 0.03 closer and throws back those that passed the viewer.
void drawStarRain();
