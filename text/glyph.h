// One character of text as a textured, additively blended quad.
#pragma once

// Draws ch (lowest 8 bits) centred at (x, y, z), sx by sy half-size, tinted by colour code 1 to 8
// (other codes keep the current colour). A character outside a-z, space, ' , . keeps the bound texture.
// Texturing must already be on; leaves additive blending, no depth test and GL_MODULATE behind.
void drawGlyph(int ch, float x, float y, float z, float sx, float sy, int colour);
