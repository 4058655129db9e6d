// Text layouts drawn glyph by glyph; every motion is a fixed step per drawn frame.
#include "text/screens.h"

#include <iterator>

#include "assets/scene_assets.h"
#include "common/draw.h"
#include "platform/gl.h"
#include "text/glyph.h"

namespace {

// Scrolls one line of text leftwards under a picture that blinks between two textures. Each frame
// restarts the pen at cursorX, and only scrollX carries motion from frame to frame.
struct StoryScroller {
    const char* text;
    // Slots in sceneTextures that bindScene looks up.
    int firstPicture, secondPicture;
    float cursorX, scrollX;
    int blinkFirst, blinkCount;
};

// Rows are fixed 20-byte fields; the 19th character is padding that is never drawn.
typedef char TextRow[20];
// Each row draws 18 glyphs at a 0.05 step from x -0.5, so its last glyph sits at x 0.35.
enum { ROW_GLYPHS = 18 };

// A block of fixed-width rows that drifts upwards by 0.001 per drawn frame. Row k is drawn 0.5 +
// 0.2k below driftY.
struct RowBlock {
    const TextRow* rows;
    int rowCount;
    float z;
    // The drawGlyph colour code: credits use 2, which is grey at 0.3, and greetings use 4, which
    // is green.
    int colour;
    float cursorX, driftY;
};

const TextRow creditRows[] = {
    "code   pouletfrit  ",
    "gfx    mirabelle   ",
    "zic    zigouigoui  ",
};

const TextRow greetingRows[] = {
    "      thanx to     ", "  canards sauvages ", "   les mouettes    ", " gros nuage, pixie ",
    "    team plumeau   ", "and all the others ", "  la mare party.   ",
};

// The pen starts at 0.05 and the scroll at 1.2, so on the first frame the first glyph is centred
// at x 1.25.
StoryScroller story1 = {"once upon a time ... wabbalon, a space duck was flying into the intersidereal space  ",
                        TEX_ET1,
                        TEX_ET2,
                        0.05f,
                        1.2f,
                        0,
                        0};
StoryScroller story2 = {
    "sudenly, caught by a black hole,not very black...  he lands on the middle of a strange milky way.. "
    "and now the adventure begins ",
    TEX_IMG1,
    TEX_IMG2,
    0.05f,
    1.2f,
    0,
    0};

// std::size takes the row count from the array, so adding a row needs no other change.
RowBlock credits = {creditRows, static_cast<int>(std::size(creditRows)), -1, 2, 0, 0};
RowBlock greetings = {greetingRows, static_cast<int>(std::size(greetingRows)), 0, 4, 0, 0};

void bindScene(int slot) { glBindTexture(GL_TEXTURE_2D, sceneTextures[slot]); }

// Second picture for 12 calls, then the first for 10, and so on; the picture bound last is drawn.
void bindBlinkPicture(StoryScroller& s) {
    if (s.blinkFirst == 1) {
        bindScene(s.firstPicture);
        if (s.blinkCount > 10) {
            s.blinkFirst = 0;
            s.blinkCount = 0;
        }
    }
    // This is not an else. On the call that ends the first picture's turn, this block also runs
    // and binds the second picture last, so that call shows the second picture and its count
    // restarts at 1.
    if (s.blinkFirst == 0) {
        bindScene(s.secondPicture);
        if (s.blinkCount > 10) {
            s.blinkFirst = 1;
            s.blinkCount = 0;
        }
    }
    // The count rises after the checks, so a switch sets it to 0 and this line makes it 1.
    s.blinkCount += 1;
}

void drawStory(StoryScroller& s) {
    glTranslatef(0, 0, -1);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    for (const char* c = s.text; *c; ++c) {
        drawGlyph(*c, s.cursorX + s.scrollX, -0.7f, 0, 0.12f, 0.12f, 1);
        // Glyphs are 0.1 apart with a half-size of 0.12, so neighbouring quads overlap slightly
        // and add up under the additive blending.
        s.cursorX += 0.1;
    }
    // The pen is reset so the next frame lays the line out from the same place. scrollX moves it
    // 0.005 left per frame, so 200 frames move it one unit.
    s.cursorX = 0.05f;
    s.scrollX -= 0.005;

    // The default alpha function passes everything; the test only stays on for whoever draws next.
    glEnable(GL_ALPHA_TEST);
    glPushMatrix();
    glTranslatef(0.96f, -0.7f, 0);
    glEnable(GL_TEXTURE_2D);
    // The blink texture is bound before the frame line, and texturing is switched back on after
    // the line so that drawUnitQuad shows it.
    bindBlinkPicture(s);
    // With blending off and the depth test on, the picture is drawn opaque, unlike the glyphs.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glScalef(0.142f, 0.126f, 0.5f);
    // The frame line takes the glyphs' white.
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINE_LOOP);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    drawUnitQuad();
    glPopMatrix();
}

void drawRows(RowBlock& b) {
    for (int k = 0; k < b.rowCount; ++k) {
        for (int i = 0; i < ROW_GLYPHS; ++i) {
            // With driftY at 0, row 0 lies at y -0.5 and row 2 at y -0.9.
            drawGlyph(b.rows[k][i], b.cursorX - 0.5, b.driftY - (0.5 + 0.2 * k), b.z, 0.08f, 0.08f, b.colour);
            b.cursorX += 0.05;
        }
        b.cursorX = 0;
    }
    b.driftY += 0.001;
}

// Keeps no state, so the captions stay still. The step is always 0.05 whatever halfSize is, so
// large glyphs overlap and small ones leave gaps.
void drawCaption(const char* text, double shift, float y, float halfSize) {
    float x = 0;
    for (const char* c = text; *c; ++c) {
        drawGlyph(*c, x - shift, y, 0, halfSize, halfSize, 1);
        x += 0.05;
    }
}

} // namespace

void drawStoryText1() { drawStory(story1); }
void drawStoryText2() { drawStory(story2); }
void drawCredits() { drawRows(credits); }
void drawGreetings() { drawRows(greetings); }

void drawEndCaptions() {
    drawCaption("the end", 0.15, 0, 0.12f);
    drawCaption("this prod is not realy", 0.55, -0.3f, 0.02f);
    drawCaption("finsished but...", 0.4, -0.35f, 0.02f);
}
