// Cartoon pictures of the space duck for the story frames and the duck card.
#pragma once

#include "tools/assetgen/image.h"

struct DuckPose {
    float wingLift;  // -1 wing swept down, 1 wing raised
    float flame;     // length of the jet flame, 0 for none
    bool blink;      // eye closed
};

// The duck facing right, drawn over `background` (size x size), centred and `zoom` of the picture wide.
Image duckPicture(int size, const DuckPose& pose, const Image& background, double zoom);
