// Quads and blend/depth modes that several scenes share.
#pragma once

void drawUnitQuad(); // (-1,-1)..(1,1) at z 0, t = 0 on the lower edge
void drawBackdrop(); // the same at +-12 and z -20
void setAdditiveMode();
void setOpaqueMode();
