// The duck character, rocking or spinning, with its fountain of glowing smoke.
#pragma once

#include "common/types.h"

enum { SMOKE_PARTICLES = 1000 };
extern Particle smokeParticles[SMOKE_PARTICLES]; // cleared on the first call with smoke, never reset

// One frame of the duck in front of the camera; restores the modelview matrix, nothing else.
void drawDuck(bool wobble, bool smoke, bool spin);
