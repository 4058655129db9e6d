// The opening scene: three title images, each spun and stretched open as three glowing quads.
#pragma once
#include <cstdint>

extern float cardClock;   // hundredths of a second into the current card (per frame after 19.2 s)
extern int32_t cardWraps; // cards finished so far, 0 to 2

// One frame of the title cards; translates the caller's matrix by (0, 0, -2) and leaves it so.
void drawTitleCards();
