// The soundtrack's arrangement: which part of the piece plays under which scene of the demo.
#pragma once
#include "synth.h"

const double SOUNDTRACK_SECONDS = 170.0;

struct Section {
    const char* name;
    double start, end; // seconds
};

// The scenes the music follows, in order, covering the whole piece.
extern const Section SECTIONS[];
extern const int SECTION_COUNT;

// Renders the unmastered stereo mix of the whole piece.
StereoBuffer composeSoundtrack();
