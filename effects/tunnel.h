// The textured tube the viewer flies through, with its optional spinning background plane.
#pragma once

// shape 0: background plane and wobbling tube, 1: wobbling tube, 2: straight tube.
// blendMode 0: opaque with depth test, 1: additive, other: blend and depth state untouched.
void drawTunnel(float taperX, float taperY, int scrollDivisor, int shape, int tubeSlot, int backSlot, int blendMode,
                float backSpin);
