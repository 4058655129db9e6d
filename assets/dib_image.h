// Windows bitmap (DIB) decoding into 24-bit red, green, blue pixels, bottom row first.
#pragma once
#include "common/types.h"

// Null on failure, after one "Error" box while dibShowErrors is set.
RgbImage* loadDibImage(const char* path);
extern bool dibShowErrors;
