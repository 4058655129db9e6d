// Quads and blend/depth modes that several scenes share.
#pragma once

void drawUnitQuad(); // (-1,-1)..(1,1) at z 0, t = 0 on the lower edge
void drawBackdrop(); // the same at +-12 and z -20
// The same quad, centred on the z axis, with any half-width, half-height and z.
void drawRectangle(float halfWidth, float halfHeight, float z);
void setAdditiveMode();
void setOpaqueMode();
// The column and the tori switch modes in their own order: depth first for opaque, depth off first for additive.
void selectBlendMode(int additive);
