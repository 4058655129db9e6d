// The demo's texts: exact strings, per-call scroll, blink and drift, the framed picture and the state left.
#include <gtest/gtest.h>

#include <cmath>

#include "glyph_log.h"
#include "text/screens.h"

namespace {

// The texts are compared exactly, trailing spaces included.
const char* const story1Text = "once upon a time ... wabbalon, a space duck was flying into the intersidereal space  ";
const char* const story2Text =
    "sudenly, caught by a black hole,not very black...  he lands on the middle of a strange milky way.. "
    "and now the adventure begins ";

// Each scroller is paired with its text and with the two picture slots it alternates between.
struct StoryCase {
    void (*draw)();
    const char* text;
    int firstPicture, secondPicture;
};
const StoryCase storyCases[] = {
    {drawStoryText1, story1Text, TEX_ET1, TEX_ET2},
    {drawStoryText2, story2Text, TEX_IMG1, TEX_IMG2},
};

// The picture is the one quad drawn with a scene texture bound; returns that slot.
int pictureSlot() {
    // The bound name is tracked through the log, and it relies on nameTexturesDistinctly giving
    // slot s the name s + 1, since the slot returned is name - 1.
    GLuint bound = 0;
    int slot = -1;
    for (const GlCall& c : gldouble::calls()) {
        if (c.name == "glBindTexture") bound = static_cast<GLuint>(c.args[1]);
        // Glyph quads are bound to font textures, whose names fall outside 1..SCENE_TEXTURE_COUNT,
        // so only the picture quad is counted.
        if (c.name == "glBegin" && c.args[0] == GL_QUADS && bound >= 1 && bound <= SCENE_TEXTURE_COUNT) {
            EXPECT_EQ(slot, -1) << "one picture per call";
            slot = static_cast<int>(bound) - 1;
        }
    }
    return slot;
}

// Each call of one scroller is followed by a call of the other, which must not move it or its blink.
TEST(StoryScrollers, DrawTheirTextScrolledBy0005PerCallFrom1_25) {
    nameTexturesDistinctly();
    // The two scrollers are called in turn, so each call of one comes between two calls of the
    // other.
    for (int n = 0; n < 5; ++n)
        for (const StoryCase& s : storyCases) {
            gldouble::reset();
            s.draw();
            std::vector<DrawnGlyph> glyphs = drawnGlyphs();
            ASSERT_EQ(drawnText(), s.text) << "call " << n;
            for (size_t i = 0; i < glyphs.size(); ++i) {
                // The first glyph starts at 0.05 + 1.2 = 1.25 and each later one is 0.1 further
                // right; each call moves them 0.005 left, so call 4 puts glyph 0 at 1.23.
                ASSERT_NEAR(glyphs[i].x, 0.05 + 0.1 * i + 1.2 - 0.005 * n, 2e-5) << "call " << n << " char " << i;
                EXPECT_FLOAT_EQ(glyphs[i].y, -0.7f);
                EXPECT_EQ(glyphs[i].z, 0);
                EXPECT_FLOAT_EQ(glyphs[i].sx, 0.12f);
                EXPECT_FLOAT_EQ(glyphs[i].sy, 0.12f);
                EXPECT_EQ(glyphs[i].colour[0], 1);
            }
        }
}

TEST(StoryScrollers, BlinkTwelveCallsSecondPictureThenTenFirst) {
    nameTexturesDistinctly();
    // Calls are counted from 1 for each scroller, and the two run in turn, so a shared blink
    // counter would fail this check.
    for (int call = 1; call <= 56; ++call)
        for (const StoryCase& s : storyCases) {
            gldouble::reset();
            s.draw();
            // The blink repeats every 22 calls: calls 1 to 12 show the second picture and 13 to 22
            // the first, so call 56 (phase 11) shows the second.
            int phase = (call - 1) % 22;
            int expected = phase < 12 ? s.secondPicture : s.firstPicture;
            ASSERT_EQ(pictureSlot(), expected) << "call " << call;
        }
}

TEST(StoryScrollers, FramePictureAndLeaveTheirTranslationAndOpaqueState) {
    nameTexturesDistinctly();
    gldouble::reset();
    // The state set before the call (texture on, green, a translation of -1) shows what the
    // scroller changes and what it keeps.
    glEnable(GL_TEXTURE_2D);
    glColor4f(0, 1, 0, 1);
    glTranslatef(0, 0, -1);
    drawStoryText1();
    const GlState& after = gldouble::state();
    EXPECT_EQ(after.modelviewDepth, 1);
    // modelview[14] is the z translation; -1 from before plus the scroller's own -1 makes -2,
    // because the scroller does not pop its translation.
    EXPECT_EQ(after.modelview[14], -2) << "the scroller's own translation stays";
    EXPECT_FALSE(gldouble::isEnabled(GL_BLEND));
    EXPECT_TRUE(gldouble::isEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(gldouble::isEnabled(GL_ALPHA_TEST));
    EXPECT_TRUE(gldouble::isEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(after.blendSrc, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(after.blendDst, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(after.texEnvMode, static_cast<GLenum>(GL_MODULATE));
    EXPECT_EQ(after.boundTexture, sceneTextures[TEX_ET2]);
    // The colour left behind is white, not the green set before the call.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(after.color[k], 1) << "the glyphs' white";

    // The frame is an untextured line loop, the picture a textured quad over the same square.
    std::vector<std::string> names = gldouble::names();
    const std::vector<GlCall>& log = gldouble::calls();
    size_t loop = 0;
    while (loop < log.size() && !(log[loop].name == "glBegin" && log[loop].args[0] == GL_LINE_LOOP)) ++loop;
    ASSERT_LT(loop, log.size());
    // The eight calls before the loop begin at the push that opens the picture's matrix.
    std::vector<std::string> tail(names.begin() + static_cast<long>(loop) - 8, names.end());
    const std::vector<std::string> expectedTail = {
        "glPushMatrix", "glTranslatef", "glEnable",     "glBindTexture", "glDisable",    "glEnable",   "glScalef",
        "glDisable",    "glBegin",      "glVertex3f",   "glVertex3f",    "glVertex3f",   "glVertex3f", "glEnd",
        "glEnable",     "glBegin",      "glTexCoord2f", "glVertex3f",    "glTexCoord2f", "glVertex3f", "glTexCoord2f",
        "glVertex3f",   "glTexCoord2f", "glVertex3f",   "glEnd",         "glPopMatrix"};
    EXPECT_EQ(tail, expectedTail);
    // loop - 7 is the picture's glTranslatef, loop - 2 its glScalef, and loop - 1 the glDisable
    // that leaves the frame line untextured.
    EXPECT_EQ(log[loop - 7].args, (std::vector<double>{0.96f, -0.7f, 0}));
    EXPECT_EQ(log[loop - 2].args, (std::vector<double>{0.142f, 0.126f, 0.5f}));
    EXPECT_EQ(log[loop - 1].args[0], GL_TEXTURE_2D) << "the frame line is untextured";
    // loop + 6 is the glEnable after the frame's four vertices (loop + 1 to + 4) and glEnd (loop +
    // 5); it turns texturing back on for the quad.
    EXPECT_EQ(log[loop + 6].args[0], GL_TEXTURE_2D);
    // The frame goes round the unit square from its lower left corner; the glScalef before it
    // sizes the square.
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(log[loop + 1 + v].args, (std::vector<double>{corners[v][0], corners[v][1], 0}));
}

TEST(StoryScrollers, TwoCallsInOneFrameTranslateTwiceAndAdvanceTwice) {
    nameTexturesDistinctly();
    gldouble::reset();
    drawStoryText2();
    drawStoryText2();
    // Each call adds its own translation of -1, so two calls in one frame leave -2.
    EXPECT_EQ(gldouble::state().modelview[14], -2);
    gldouble::reset();
    drawStoryText2();
    // The third call's first glyph is two steps of 0.005 left of 1.25, one for each earlier call.
    EXPECT_NEAR(drawnGlyphs()[0].x, 1.25 - 0.01, 2e-6);
}

struct BlockCase {
    void (*draw)();
    std::vector<std::string> rows; // the 18 drawn characters of each row
    float z;
    float colour[4];
};

TEST(RowBlocks, DrawEighteenCharactersPerRowRisingByAThousandthPerCall) {
    // Credits draw in grey at z = -1, greetings in green at z = 0.
    const BlockCase cases[] = {
        {drawCredits, {}, -1, {0.3f, 0.3f, 0.3f, 1}},
        {drawGreetings, {}, 0, {0, 1, 0, 1}},
    };
    nameTexturesDistinctly();
    for (const BlockCase& b : cases) {
        std::vector<std::vector<DrawnGlyph>> calls;
        for (int n = 0; n < 4; ++n) {
            gldouble::reset();
            b.draw();
            calls.push_back(drawnGlyphs());
        }
        const std::vector<DrawnGlyph>& first = calls[0];
        ASSERT_EQ(first.size() % 18, 0u);
        // The number of rows is found from the glyph count, which must be a whole number of
        // 18-character rows.
        size_t rows = first.size() / 18;
        for (int n = 0; n < 4; ++n) {
            ASSERT_EQ(calls[n].size(), first.size());
            for (size_t g = 0; g < calls[n].size(); ++g) {
                const DrawnGlyph& glyph = calls[n][g];
                size_t k = g / 18, i = g % 18;
                // Characters are 0.05 apart from -0.5, so character 17 of a row sits at 0.35.
                ASSERT_NEAR(glyph.x, -0.5 + 0.05 * i, 1e-5) << "call " << n << " row " << k << " char " << i;
                // Rows are 0.2 apart going down from -0.5, and each call raises them by 0.001: row
                // 2 on call 3 is at 0.003 - 0.5 - 0.4 = -0.897.
                ASSERT_NEAR(glyph.y, 0.001 * n - 0.5 - 0.2 * k, 1e-5) << "call " << n << " row " << k;
                EXPECT_EQ(glyph.z, b.z);
                EXPECT_FLOAT_EQ(glyph.sx, 0.08f);
                EXPECT_FLOAT_EQ(glyph.sy, 0.08f);
                for (int c = 0; c < 4; ++c) EXPECT_EQ(glyph.colour[c], b.colour[c]);
            }
        }
        // Only the first rows * 18 characters are kept for the text checks.
        std::string text = drawnText().substr(0, rows * 18);
        if (b.draw == drawCredits) {
            ASSERT_EQ(rows, 3u);
            EXPECT_EQ(text.substr(0, 4), "code");
            EXPECT_EQ(text.substr(18, 3), "gfx");
            EXPECT_EQ(text.substr(36, 3), "zic");
        } else {
            ASSERT_EQ(rows, 7u);
            EXPECT_EQ(text.substr(0, 18), "      thanx to    ");
            EXPECT_EQ(text.substr(5 * 18, 18), "and all the others");
        }
        // Any '?' in the drawn text fails, since the message allows only glyph-table characters.
        EXPECT_EQ(text.find('?'), std::string::npos) << "only glyph-table characters: " << text;
    }
}

TEST(RowBlocks, LeaveTheGlyphStateWithTheirColour) {
    nameTexturesDistinctly();
    gldouble::reset();
    // Depth testing is turned on before the call to show that the block turns it off.
    glEnable(GL_DEPTH_TEST);
    drawGreetings();
    const GlState& after = gldouble::state();
    EXPECT_TRUE(gldouble::isEnabled(GL_BLEND));
    EXPECT_FALSE(gldouble::isEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(after.texEnvMode, static_cast<GLenum>(GL_MODULATE));
    EXPECT_EQ(after.color[0], 0);
    EXPECT_EQ(after.color[1], 1);
    EXPECT_EQ(after.modelviewDepth, 1);
    // With no translation set beforehand, z stays 0: the blocks add no translation of their own.
    EXPECT_EQ(after.modelview[14], 0) << "the blocks draw in the caller's frame";
    // Every push must be matched by a pop.
    EXPECT_EQ(gldouble::countOf("glPushMatrix"), gldouble::countOf("glPopMatrix"));
}

TEST(EndCaptions, DrawThreeStillLinesAtTheirPlaces) {
    struct Line {
        std::string text;
        double shift, y, halfSize;
    };
    const Line lines[] = {
        {"the end", 0.15, 0, 0.12},
        {"this prod is not realy", 0.55, -0.3, 0.02},
        {"finsished but...", 0.4, -0.35, 0.02},
    };
    nameTexturesDistinctly();
    // Two calls give the same result, so the captions neither scroll nor drift between calls.
    for (int n = 0; n < 2; ++n) {
        gldouble::reset();
        drawEndCaptions();
        std::vector<DrawnGlyph> glyphs = drawnGlyphs();
        EXPECT_EQ(drawnText(), lines[0].text + lines[1].text + lines[2].text);
        size_t g = 0;
        for (const Line& line : lines)
            for (size_t i = 0; i < line.text.size() && g < glyphs.size(); ++i, ++g) {
                // Each line starts at minus its shift and steps 0.05 per character, so "the end"
                // runs from -0.15 to 0.15.
                EXPECT_NEAR(glyphs[g].x, 0.05 * i - line.shift, 1e-5) << line.text << " char " << i;
                EXPECT_FLOAT_EQ(glyphs[g].y, static_cast<float>(line.y)) << line.text;
                EXPECT_EQ(glyphs[g].z, 0);
                EXPECT_FLOAT_EQ(glyphs[g].sx, static_cast<float>(line.halfSize)) << line.text;
                EXPECT_EQ(glyphs[g].colour[1], 1);
            }
    }
}

} // namespace
