// The whole timeline on real GL, headless on the virtual clock: no GL error in any frame, the end at
// 170 s, and when the duck card of the planet scene appears at 60 and at 200 frames per second.
#include <gtest/gtest.h>

#include "app/demo.h"
#include "app/virtual_clock.h"
#include "app/window.h"
#include "assets/scene_assets.h"
#include "platform/gl.h"
#include "timeline/timeline.h"

namespace {

// The card is the only frame drawn under a half turn about z and two units back.
bool frameShowsDuckCard() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return m[0] < -0.99f && m[14] == -2;
}

// Renders the frames of a steady rate that fall in [from, until), failing on any GL error or early end;
// returns the elapsed time of the first frame that shows the card, 0 when none does.
uint32_t renderFrames(uint32_t from, uint32_t until, int fps) {
    uint32_t firstCard = 0;
    for (uint64_t n = static_cast<uint64_t>(from) * fps / 1000; frameTime(n, fps) < until; ++n) {
        uint32_t at = frameTime(n, fps);
        if (at < from) continue;
        renderFrameAt(at);
        GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            ADD_FAILURE() << "GL error 0x" << std::hex << error << std::dec << " at " << at << " ms";
        if (doneFlag) ADD_FAILURE() << "doneFlag set at " << at << " ms";
        if (error != GL_NO_ERROR || doneFlag) break;
        bool card = frameShowsDuckCard();
        if (card && !firstCard) firstCard = at;
        if (firstCard && !card && at < 120000) ADD_FAILURE() << "the card vanished at " << at << " ms";
        if (card && (at < 105000 || at >= 120000))
            ADD_FAILURE() << "a card outside the planet scene at " << at << " ms";
    }
    return firstCard;
}

// A small window: these runs are about GL errors and timing, and filling 640x480 ten thousand times
// would only slow the suite.
TEST(TimelineRun, WholeRunAt60FpsHasNoGlErrorAndEndsAt170s) {
    ASSERT_EQ(openOfflineWindow(160, 120), 1);
    // 851 frames of approach from 105000 ms: the system arrives after 110 s, so the card follows at once.
    EXPECT_EQ(renderFrames(0, 170000, 60), 119183u);
    renderFrameAt(170000);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(doneFlag);
    closeDemoWindow();
}

TEST(TimelineRun, At200FpsTheApproachEndsEarlyAndTheCardShowsFrom110s) {
    ASSERT_EQ(openOfflineWindow(160, 120), 1);
    EXPECT_EQ(renderFrames(104000, 120000, 200), 110000u);
    EXPECT_GE(approachDepth, -30.0f);
    closeDemoWindow();
}

} // namespace
