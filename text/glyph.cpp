// The glyph renderer: character to glyph texture, colour code to tint, and the half-turned quad.
#include "text/glyph.h"

#include "assets/scene_assets.h"
#include "common/draw.h"
#include "platform/gl.h"

static const float glyphColours[8][4] = {
    {1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 1}, {1, 0, 0, 1}, {0, 1, 0, 1},
    {0, 0, 1, 1}, {1, 0, 1, 1},          {0, 1, 1, 1}, {1, 1, 0, 1},
};

// Element of fontTextures for a character, or -1 when the font has no glyph for it.
static int glyphElement(int ch) {
    if (ch >= 'a' && ch <= 'z') return ch - 'a';
    switch (ch) {
    case ' ': return 26;
    case '\'': return 27;
    case ',': return 28;
    case '.': return 29;
    default: return -1;
    }
}

void drawGlyph(int ch, float x, float y, float z, float sx, float sy, int colour) {
    glPushMatrix();
    if (colour >= 1 && colour <= 8) {
        const float* c = glyphColours[colour - 1];
        glColor4f(c[0], c[1], c[2], c[3]);
    }
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    int element = glyphElement(ch & 0xFF);
    if (element >= 0) glBindTexture(GL_TEXTURE_2D, fontTextures[element]);
    // The half-turn puts the picture's top row (t = 0) on the upper edge, so glyphs stand upright.
    glTranslatef(x, y, z);
    glRotatef(180, 1, 0, 0);
    glScalef(sx, sy, 1);
    drawUnitQuad();
    glPopMatrix();
}
