// The depth buffer sizes tried in turn when the one asked for cannot be had, for the window and the frame alike.
#pragma once
#include <initializer_list>

// Calls fits(depth) with the bits asked for, then with 24 and 16 where they are fewer, until it returns true.
// Returns the depth that fitted, 0 when none did.
template <typename Fits> int stepDownDepthBits(int depthBits, Fits fits) {
    int asked = 0;
    for (int depth : {depthBits, 24, 16}) {
        if (depth > depthBits || depth == asked) continue;
        asked = depth;
        if (fits(depth)) return depth;
    }
    return 0;
}
