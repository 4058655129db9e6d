// The planet system: a large sphere, five orbiting moons and a far sky backdrop.
#pragma once
#include "platform/gl.h"

// animateOrbits nonzero moves every moon one step along its orbit before drawing.
void drawPlanets(float depth, int animateOrbits);
// One textured sphere centred at (x, y, z); leaves texturing off.
void drawSphere(float radius, float x, float y, float z, GLuint texture);
