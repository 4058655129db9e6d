// The galaxy fly-through: 1200 sprites turning about the vertical axis above a turning cloud plane.
#pragma once

void drawGalaxy();
// One square sprite of that half-size at the current origin, tilted towards the fixed camera.
void drawBillboard(float halfSize);
float vecLength(const float v[3]);
float vecDot(const float a[3], const float b[3]);
