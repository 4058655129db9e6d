// The point-cloud torus: the torus model drawn as textured quads, drifting, rocking and spinning.
#pragma once

// divisor (non-zero) divides the radius of the drift circle; additive nonzero: additive mode, 0: opaque mode.
void drawPointTorus(int divisor, float yOffset, int additive);
// Two tori, one above the other, sharing the angle of the single one.
void drawTwinTori();
