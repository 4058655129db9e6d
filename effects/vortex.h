// The rippling, twisting column of the credits scene, in front of a distant backdrop.
#pragma once

// additive nonzero: additive mode; 0: opaque mode.
void drawVortex(int additive);
