// Presenting the frame scaled to the window: where the picture lands, black bands around it, and the
// GL state the next frame inherits left exactly as the frame left it.
#define GL_GLEXT_PROTOTYPES
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

#include "app/virtual_clock.h"
#include "app/window.h"
#include "platform/clock.h"
#include "platform/frame_target.h"
#include "platform/video.h"

namespace {

// Holds the fixed-function GL state one frame can leave for the next: the blend, depth-test and
// 2D-texture switches, the blend and depth functions, the bound texture, the texture environment
// mode, the matrix mode, the viewport, the current and clear colours, and the top of the
// projection and model-view stacks.
struct InheritedState {
    GLboolean blend, depthTest, texture2d;
    GLint blendSource, blendDestination, depthFunction, boundTexture, environmentMode, matrixMode;
    GLint viewport[4];
    GLfloat colour[4], clearColour[4], projection[16], modelView[16];

    // Zeroes the whole struct before querying, so padding bytes are fixed and the byte comparison
    // below sees only the queried values.
    static InheritedState read() {
        InheritedState s;
        std::memset(&s, 0, sizeof s);
        s.blend = glIsEnabled(GL_BLEND);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.texture2d = glIsEnabled(GL_TEXTURE_2D);
        glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
        glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
        glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunction);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.boundTexture);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.environmentMode);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetFloatv(GL_CURRENT_COLOR, s.colour);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour);
        glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView);
        return s;
    }
    // Compares raw bytes, which works only because read() zeroed the padding; floats are compared
    // bit for bit, so any change in a matrix or colour counts.
    bool operator==(const InheritedState& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

class Presentation : public ::testing::Test {
protected:
    void SetUp() override {
        // Full screen on the headless display: a 1024x768 window, room for every size presented into.
        fullscreenFlag = true;
        // The scaled-presentation switch, client size and virtual clock are set before
        // openDemoWindow, so the window opens with them in place; the window must report 1 for the
        // tests to go on.
        setScaledPresentation(true);
        setClientSize(640, 480);
        useVirtualClock(OFFLINE_CLOCK_START);
        ASSERT_EQ(openDemoWindow(), 1);
        // Without framebuffer objects the frame is not drawn off-screen, and these tests would not
        // exercise scaled presentation.
        ASSERT_TRUE(presentingScaled()) << "this GL has no framebuffer objects";
    }
    void TearDown() override { closeDemoWindow(); }
};

} // namespace

// Worked example: 640x480 into 1000x500 is height-limited, 640*500/480 = 666.7 wide, rounded to
// 667, and x = (1000-667)/2 = 166. Into 800x900 it is width-limited, 480*800/640 = 600 high, y =
// (900-600)/2 = 150.
TEST(PictureRect, TheFrameKeepsItsShapeCentredInAnyWindow) {
    struct Case {
        int frameWidth, frameHeight, windowWidth, windowHeight;
        PictureRect expected;
    };
    const Case cases[] = {
        {640, 480, 1920, 1080, {240, 0, 1440, 1080}}, // bands left and right
        {640, 480, 1000, 500, {166, 0, 667, 500}},    // 666.7 wide, rounded
        {640, 480, 800, 900, {0, 150, 800, 600}},     // bands above and below
        {640, 480, 640, 480, {0, 0, 640, 480}},
        {1440, 1080, 1920, 1200, {160, 0, 1600, 1200}},
        {640, 480, 1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        PictureRect r = pictureRect(c.frameWidth, c.frameHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(r.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(r.y, c.expected.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(r.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(r.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
    }
}

// For each scene time, swapDemoBuffers presents the frame, but the state it leaves must be
// identical to the state the frame left, with no GL error and an off-screen draw framebuffer still
// bound.
TEST_F(Presentation, TheNextFrameInheritsWhatTheFrameLeftInEveryScene) {
    // title cards, star rain, strobe, tunnel, galaxy, planets, duck card, vortex, sky, twin tori
    for (uint32_t ms : {1000u, 30000u, 50520u, 60000u, 95000u, 112000u, 119500u, 125000u, 145000u, 160000u}) {
        renderFrameAt(ms);
        InheritedState left = InheritedState::read();
        swapDemoBuffers();
        EXPECT_TRUE(InheritedState::read() == left) << ms << " ms";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << ms << " ms";
        GLint drawing = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
        EXPECT_NE(drawing, 0) << "the next frame is drawn off-screen again";
    }
}

TEST_F(Presentation, ThePictureFillsItsRectangleAndTheBandsAreBlack) {
    struct Case {
        int width, height;
    };
    for (Case window : {Case{1000, 500}, Case{600, 700}}) {
        // A flat white frame makes every pixel inside the rectangle exactly 255, so any scaling
        // seam or band shows up.
        renderFrameAt(50520); // the white strobe: a flat white frame
        presentFrameTarget(window.width, window.height);
        PictureRect r = pictureRect(640, 480, window.width, window.height);
        std::vector<unsigned char> rgb(static_cast<size_t>(window.width) * window.height * 3);
        GLint frame = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
        // The presented picture is in the window's back buffer, framebuffer 0, so reading is
        // switched there and restored to the drawing framebuffer afterwards.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // Rows are packed tightly, matching the vector's size of width*height*3.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, window.width, window.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame);
        size_t wrong = 0;
        for (int y = 0; y < window.height; ++y)
            for (int x = 0; x < window.width; ++x) {
                // glReadPixels returns rows bottom-up while r.y counts from the top, but both
                // windows give equal bands above and below (600x700 gives a 450-high picture with
                // 125 rows on each side), so the check holds either way.
                bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                const unsigned char* p = &rgb[(static_cast<size_t>(y) * window.width + x) * 3];
                unsigned char expected = inside ? 255 : 0;
                wrong += p[0] != expected || p[1] != expected || p[2] != expected;
            }
        EXPECT_EQ(wrong, 0u) << window.width << "x" << window.height << ": picture at " << r.x << "," << r.y << " "
                             << r.width << "x" << r.height;
    }
}
