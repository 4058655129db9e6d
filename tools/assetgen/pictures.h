// Cartoon pictures of the space duck for the story frames and the duck card.
#pragma once

#include "tools/assetgen/image.h"

#include <cairo.h>

struct DuckPose {
    float wingLift; // -1 wing swept down, 1 wing raised
    float flame;    // length of the jet flame, 0 for none
    bool blink;     // eye closed
};

// Draws the duck facing right on any cairo surface, centred in size x size and `zoom` of it wide.
void drawDuck(cairo_t* cr, int size, const DuckPose& pose, double zoom);
// The duck facing right, drawn over `background` (size x size), centred and `zoom` of the picture wide.
Image duckPicture(int size, const DuckPose& pose, const Image& background, double zoom);
