// White lettering on black: the title words and the font's glyph cells.
#pragma once

#include "tools/assetgen/image.h"

// The word centred by its ink, `fill` of the width wide; stretchY > 1 draws it taller than wide,
// for pictures that are shown squeezed vertically.
Image wordMask(int width, int height, const char* word, double fill, double stretchY);
// One character in a square cell: all letters share one size and baseline and are centred by their ink.
Image glyphCell(int size, char ch);
