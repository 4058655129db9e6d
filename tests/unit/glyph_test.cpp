// The glyph renderer: which texture a character binds, the tint codes, the quad and the state it leaves.
#include <gtest/gtest.h>

#include "glyph_log.h"
#include "text/glyph.h"

namespace {

// ch is an int so that values outside the char range, such as 'a' + 0x100, reach drawGlyph as they
// are; element -1 means nothing may be bound and the earlier texture must stay.
struct CharCase {
    int ch;
    int element; // fontTextures element bound, -1 for none
};

// Elements run a to z as 0 to 25, then space, apostrophe, comma and full stop as 26 to 29. Only
// the low eight bits choose: 'a' + 0x100 is 0x161, whose low byte 0x61 is 'a', so element 0; 'z' -
// 0x200 likewise gives 25. Capitals, digits, zero and 0xE9, as an int or cast to char, bind
// nothing.
TEST(DrawGlyph, BindsTheGlyphOfTheLowestEightBitsOrKeepsTheBoundTexture) {
    const CharCase cases[] = {
        {'a', 0},
        {'m', 12},
        {'z', 25},
        {' ', 26},
        {'\'', 27},
        {',', 28},
        {'.', 29},
        {'a' + 0x100, 0},
        {'z' - 0x200, 25},
        {'A', -1},
        {'Z', -1},
        {'0', -1},
        {'!', -1},
        {0, -1},
        {0xE9, -1},
        {'a' | 0x80, -1},
        {static_cast<char>(0xE9), -1},
    };
    nameTexturesDistinctly();
    for (const CharCase& c : cases) {
        // Each case starts from a reset double and texture 7777, which no glyph has. The log is
        // cleared after that bind, so countOf sees only drawGlyph's own calls.
        gldouble::reset();
        glBindTexture(GL_TEXTURE_2D, 7777);
        gldouble::clearCalls();
        drawGlyph(c.ch, 0, 0, 0, 1, 1, 1);
        GLuint expected = c.element < 0 ? 7777 : fontTextures[c.element];
        EXPECT_EQ(gldouble::state().boundTexture, expected) << "character " << c.ch;
        EXPECT_EQ(gldouble::countOf("glBindTexture"), c.element < 0 ? 0u : 1u) << "character " << c.ch;
        EXPECT_EQ(gldouble::countOf("glBegin"), 1u) << "character " << c.ch;
    }
}

// 'Q' binds nothing, so drawnGlyphs decodes the texture left by 'q' for the second glyph. Colour
// code 3 tints it red (1, 0, 0), as the colour cases list.
TEST(DrawGlyph, ACapitalDrawsWithThePreviousGlyphTexture) {
    nameTexturesDistinctly();
    gldouble::reset();
    drawGlyph('q', 0, 0, 0, 1, 1, 1);
    drawGlyph('Q', 0.1f, 0, 0, 1, 1, 3);
    std::vector<DrawnGlyph> glyphs = drawnGlyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1].ch, 'q');
    EXPECT_EQ(glyphs[1].colour[0], 1.0f);
    EXPECT_EQ(glyphs[1].colour[1], 0.0f);
}

// Codes 1 to 8 each call glColor4f once with their tint. 0, 9, -1 and 257 call nothing, and the
// colour set just before stays. 257 shows the code is not cut to eight bits as characters are: its
// low byte is 1, yet it keeps the previous colour.
TEST(DrawGlyph, ColourCodesSetTheirTintAndOthersKeepTheCurrentColour) {
    struct ColourCase {
        int code;
        float rgba[4];
    };
    const float previous[4] = {0.25f, 0.5f, 0.75f, 0.125f};
    const ColourCase cases[] = {
        {1, {1, 1, 1, 1}},
        {2, {0.3f, 0.3f, 0.3f, 1}},
        {3, {1, 0, 0, 1}},
        {4, {0, 1, 0, 1}},
        {5, {0, 0, 1, 1}},
        {6, {1, 0, 1, 1}},
        {7, {0, 1, 1, 1}},
        {8, {1, 1, 0, 1}},
        {0, {0.25f, 0.5f, 0.75f, 0.125f}},
        {9, {0.25f, 0.5f, 0.75f, 0.125f}},
        {-1, {0.25f, 0.5f, 0.75f, 0.125f}},
        {257, {0.25f, 0.5f, 0.75f, 0.125f}},
    };
    for (const ColourCase& c : cases) {
        gldouble::reset();
        glColor4f(previous[0], previous[1], previous[2], previous[3]);
        gldouble::clearCalls();
        drawGlyph('a', 0, 0, 0, 1, 1, c.code);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(gldouble::state().color[k], c.rgba[k]) << "code " << c.code;
        bool sets = c.code >= 1 && c.code <= 8;
        EXPECT_EQ(gldouble::countOf("glColor4f"), sets ? 1u : 0u) << "code " << c.code;
    }
}

// Expected log for 'b' with code 2: 0 push, 1 grey tint, 2 and 3 blend on and depth test off, 4
// blend function, 5 texture mode, 6 bind, 7 to 9 translate, half-turn and scale, 10 to 19 the
// quad, 20 pop.
TEST(DrawGlyph, DrawsOneHalfTurnedQuadAndLeavesAdditiveModulateState) {
    nameTexturesDistinctly();
    gldouble::reset();
    glEnable(GL_DEPTH_TEST);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTranslatef(3, 4, 5);
    GlState before = gldouble::state();
    gldouble::clearCalls();

    drawGlyph('b', 0.25f, -0.7f, -1, 0.12f, 0.08f, 2);

    const std::vector<std::string> expectedNames = {
        "glPushMatrix", "glColor4f",    "glEnable",   "glDisable",    "glBlendFunc",  "glTexEnvf",  "glBindTexture",
        "glTranslatef", "glRotatef",    "glScalef",   "glBegin",      "glTexCoord2f", "glVertex3f", "glTexCoord2f",
        "glVertex3f",   "glTexCoord2f", "glVertex3f", "glTexCoord2f", "glVertex3f",   "glEnd",      "glPopMatrix"};
    ASSERT_EQ(gldouble::names(), expectedNames);
    const std::vector<GlCall>& log = gldouble::calls();
    EXPECT_EQ(log[2].args[0], GL_BLEND);
    EXPECT_EQ(log[3].args[0], GL_DEPTH_TEST);
    // Expected values are written as floats so they match the widened arguments; -0.7f as a double
    // is not -0.7.
    EXPECT_EQ(log[7].args, (std::vector<double>{0.25f, -0.7f, -1}));
    EXPECT_EQ(log[8].args, (std::vector<double>{180, 1, 0, 0}));
    EXPECT_EQ(log[9].args, (std::vector<double>{0.12f, 0.08f, 1}));
    EXPECT_EQ(log[10].args[0], GL_QUADS);
    // Each row pairs a texture coordinate with a corner of the square from -1 to 1, so the scale
    // arguments 0.12 and 0.08 are half the glyph's width and height.
    const double corners[4][4] = {{0, 0, -1, -1}, {1, 0, 1, -1}, {1, 1, 1, 1}, {0, 1, -1, 1}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(log[11 + 2 * v].args, (std::vector<double>{corners[v][0], corners[v][1]}));
        EXPECT_EQ(log[12 + 2 * v].args, (std::vector<double>{corners[v][2], corners[v][3], 0}));
    }

    const GlState& after = gldouble::state();
    EXPECT_TRUE(gldouble::isEnabled(GL_BLEND));
    EXPECT_FALSE(gldouble::isEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(gldouble::isEnabled(GL_TEXTURE_2D)) << "texturing is the caller's to enable";
    EXPECT_EQ(after.blendSrc, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(after.blendDst, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(after.texEnvMode, static_cast<GLenum>(GL_MODULATE));
    EXPECT_EQ(after.boundTexture, fontTextures[1]);
    EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(after.modelview[k], before.modelview[k]);
}

} // namespace
