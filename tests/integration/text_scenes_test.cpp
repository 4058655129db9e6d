// Real frames, headless: the title card lights the middle of a black frame; the story line lights its row.
#include <gtest/gtest.h>

#include <vector>

#include "app/virtual_clock.h"
#include "app/window.h"
#include "offline/shot.h"
#include "platform/gl.h"
#include "text/screens.h"

namespace {

const int width = 640, height = 480;

struct Frame {
    std::vector<unsigned char> rgb = std::vector<unsigned char>(width * height * 3);
    int brightness(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return p[0] + p[1] + p[2];
    }
    // Pixels lit in the rectangle [x0, x1) x [y0, y1), rows counted from the top.
    int litIn(int x0, int y0, int x1, int y1) const {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) lit += brightness(x, y) > 60;
        return lit;
    }
};

// Opens a hidden demo window, lets draw() make the frame and reads it back.
template <typename Draw> Frame renderOffscreen(Draw draw) {
    Frame frame;
    if (!openOfflineWindow(width, height)) {
        ADD_FAILURE() << "no offscreen window";
        return frame;
    }
    draw();
    readFrame(width, height, frame.rgb.data());
    closeDemoWindow();
    flipRows(width, height, frame.rgb.data());
    return frame;
}

TEST(TextScenesOnScreen, TitleCardIsLitInTheMiddleOfABlackFrame) {
    Frame frame = renderOffscreen([] {
        for (uint64_t n = 0; frameTime(n, 60) <= 3000; ++n) renderFrameAt(frameTime(n, 60));
    });

    EXPECT_EQ(frame.litIn(0, 0, 40, 40), 0) << "top-left corner";
    EXPECT_EQ(frame.litIn(600, 440, 640, 480), 0) << "bottom-right corner";
    EXPECT_GT(frame.litIn(300, 220, 340, 260), 800) << "middle of the card";
}

// The scroller alone on black, after enough calls for the line to have entered from the right.
TEST(TextScenesOnScreen, StoryLineLightsItsRowNearTheBottomAndNothingAbove) {
    Frame frame = renderOffscreen([] {
        for (int call = 0; call < 300; ++call) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glLoadIdentity();
            glEnable(GL_TEXTURE_2D);
            glTranslatef(0, 0, -1);
            drawStoryText1();
        }
    });

    // Two units away, y = -0.7 falls about 37 pixels above the bottom edge.
    EXPECT_GT(frame.litIn(40, 420, 400, 466), 2000) << "the text row";
    EXPECT_EQ(frame.litIn(0, 0, 640, 380), 0) << "above the text row";
    EXPECT_GT(frame.litIn(560, 420, 600, 466), 400) << "the framed picture";
}

} // namespace
