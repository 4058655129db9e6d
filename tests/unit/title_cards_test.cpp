// Title cards: the card clock and its wraps against the demo clock, the chosen image and the three quads.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/scene_assets.h"
#include "effects/title_cards.h"
#include "gldouble/gl_double.h"
#include "platform/clock.h"

namespace {

// Starts the demo clock just before the 32-bit tick counter wraps, so every frame crosses it.
const uint32_t startTick = 0xFFFFF000u;

void frameAt(uint32_t elapsed) {
    setVirtualTick(startTick + elapsed);
    gldouble::reset();
    drawTitleCards();
}

struct Frame {
    uint32_t elapsed;
    float clock;
    int wraps;
    int card;
};

void startClock() {
    for (int i = 0; i < SCENE_TEXTURE_COUNT; ++i) sceneTextures[i] = 1 + i;
    useVirtualClock(startTick);
    demoStartTick = startTick;
}

void playFrames(const std::vector<Frame>& frames) {
    startClock();
    for (const Frame& f : frames) {
        frameAt(f.elapsed);
        EXPECT_EQ(cardClock, f.clock) << "at " << f.elapsed;
        EXPECT_EQ(cardWraps, f.wraps) << "at " << f.elapsed;
        EXPECT_EQ(gldouble::state().boundTexture, sceneTextures[f.card]) << "at " << f.elapsed;
    }
}

TEST(TitleCards, ClockFollowsHundredthsAndWrapsInTheFrameThatReaches640) {
    playFrames({
        {0, 0, 0, TEX_KWARN},
        {16, 1, 0, TEX_KWARN},
        {6399, 639, 0, TEX_KWARN},
        {6400, 0, 1, TEX_PRESENTS},
        {6416, 1, 1, TEX_PRESENTS},
        {12799, 639, 1, TEX_PRESENTS},
        {12805, 0, 2, TEX_ZORB},
        {12820, 2, 2, TEX_ZORB},
        {19199, 639, 2, TEX_ZORB},
        // From 19.2 s the clock only counts drawn frames.
        {19200, 640, 2, TEX_ZORB},
        {19300, 641, 2, TEX_ZORB},
        {19499, 642, 2, TEX_ZORB},
    });
}

TEST(TitleCards, AStallOverAWholeCardWrapsOncePerFrame) {
    playFrames({
        {6390, 639, 0, TEX_KWARN},
        {12900, 0, 1, TEX_ZORB},
        {12916, 0, 2, TEX_ZORB},
        {12933, 13, 2, TEX_ZORB},
        // The last card counts on from the two wraps already taken.
        {19100, 630, 2, TEX_ZORB},
    });
}

TEST(TitleCards, ALateStartPastTheLastWrapCountsFramesFromTheFirstCall) {
    playFrames({{19250, 1, 0, TEX_ZORB}, {19266, 2, 0, TEX_ZORB}});
}

TEST(TitleCards, DrawsThreeSpinningStretchedQuadsAdditivelyTwoUnitsAway) {
    startClock();
    frameAt(3000);
    ASSERT_EQ(cardClock, 300);

    std::vector<std::string> expected = {"glBindTexture", "glEnable", "glDisable", "glBlendFunc", "glTranslatef"};
    for (int i = 0; i < 3; ++i) {
        for (const char* name : {"glPushMatrix", "glRotatef", "glScalef", "glBegin"}) expected.push_back(name);
        for (int v = 0; v < 4; ++v) {
            expected.push_back("glTexCoord2f");
            expected.push_back("glVertex3f");
        }
        expected.push_back("glEnd");
        expected.push_back("glPopMatrix");
    }
    ASSERT_EQ(gldouble::names(), expected);

    std::vector<GlCall> rotations = gldouble::callsNamed("glRotatef");
    std::vector<GlCall> scales = gldouble::callsNamed("glScalef");
    for (int i = 0; i < 3; ++i) {
        // f runs 1/76 per hundredth, each quad half a unit ahead of the one before.
        double f = 300.0 / 76 + 0.5 * i;
        EXPECT_NEAR(rotations[i].args[0], 180 * std::sin(0.2 * (f - i)) + 18, 1e-3) << "quad " << i;
        EXPECT_EQ(rotations[i].args[1], 0);
        EXPECT_EQ(rotations[i].args[2], 0);
        EXPECT_EQ(rotations[i].args[3], 0.5);
        EXPECT_NEAR(scales[i].args[0], std::sin(0.2 * f), 1e-6) << "quad " << i;
        EXPECT_NEAR(scales[i].args[1], 0.5 * std::sin(0.18 * f), 1e-6) << "quad " << i;
        EXPECT_EQ(scales[i].args[2], 1);
    }

    // At a clock of 3, quad 1's f rounds differently when each step is rounded: (3 x 1/19 + 2) / 4 is
    // 0.53947371 rounded once and 0.53947365 rounded step by step.
    frameAt(30);
    ASSERT_EQ(cardClock, 3);
    const double f = static_cast<float>((3 * static_cast<double>(0.05263158f) + 2) * 0.25);
    ASSERT_EQ(static_cast<float>(f), 0.5394737124443054f);
    EXPECT_EQ(gldouble::callsNamed("glScalef")[1].args[0], static_cast<float>(std::sin(static_cast<double>(0.2f) * f)));

    const GlState& s = gldouble::state();
    EXPECT_TRUE(gldouble::isEnabled(GL_BLEND));
    EXPECT_FALSE(gldouble::isEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(s.blendSrc, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(s.blendDst, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(s.modelviewDepth, 1);
    EXPECT_EQ(s.modelview[14], -2) << "the translation stays on the caller's matrix";
}

TEST(TitleCards, TheWrapFrameHasAZeroWidthFirstQuad) {
    startClock();
    frameAt(6300);
    frameAt(6400);
    std::vector<GlCall> scales = gldouble::callsNamed("glScalef");
    EXPECT_EQ(scales[0].args[0], 0);
    EXPECT_EQ(gldouble::callsNamed("glRotatef")[0].args[0], 18);
    EXPECT_GT(scales[1].args[0], 0.09);
}

} // namespace
