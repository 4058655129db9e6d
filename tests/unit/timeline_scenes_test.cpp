// The timeline's scene windows from the tunnel on: which effects each frame calls, with what, and the
// state the duck card and the sky backdrop take over from the frame before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effect_fixture.h"
#include "timeline/timeline.h"

namespace {

std::vector<GLuint> boundTextures() {
    std::vector<GLuint> out;
    for (const GlCall& bind : gldouble::callsNamed("glBindTexture")) out.push_back(static_cast<GLuint>(bind.args[1]));
    return out;
}

void renderAt(uint32_t elapsed) {
    setElapsed(elapsed);
    gldouble::clearCalls();
    renderFrame();
}

// The calls before the frame's first glBegin, which set the state its first primitive is drawn with.
std::vector<std::string> callsBeforeFirstPrimitive() {
    auto names = gldouble::names();
    return std::vector<std::string>(names.begin(), std::find(names.begin(), names.end(), "glBegin"));
}

TEST(TimelineScenes, TunnelWindowDrawsTheOpaqueTubeThenTheAdditiveOne) {
    startEffectTest(50700);
    renderFrame();
    auto binds = boundTextures();
    ASSERT_GE(binds.size(), 2u);
    EXPECT_EQ(binds[0], slotTexture(TEX_NUAGPLASMA1));
    EXPECT_EQ(binds[1], slotTexture(TEX_FUMEE));
    auto scales = gldouble::callsNamed("glScalef");
    ASSERT_GE(scales.size(), 2u);
    EXPECT_EQ(scales[0].args, (std::vector<double>{5.25, 5.5, 10}));
    EXPECT_EQ(scales[1].args, (std::vector<double>{5.25, 5.5, 10}));
    auto blends = gldouble::callsNamed("glBlendFunc");
    ASSERT_FALSE(blends.empty());
    EXPECT_EQ(blends[0].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE}));
    // Up to the second tube's first band the depth test is switched once: on, by the first tube.
    std::vector<std::string> depthSwitches;
    int scalesSeen = 0;
    for (const GlCall& call : gldouble::calls()) {
        scalesSeen += call.name == "glScalef";
        if (scalesSeen == 2 && call.name == "glBegin") break;
        if ((call.name == "glEnable" || call.name == "glDisable") && call.args[0] == GL_DEPTH_TEST)
            depthSwitches.push_back(call.name);
    }
    EXPECT_EQ(depthSwitches, std::vector<std::string>{"glEnable"});
}

TEST(TimelineScenes, PlanetWindowApproachesThenHoldsTheMoonsThenShowsTheCardAlone) {
    startEffectTest(105000);
    renderAt(105000);
    EXPECT_FLOAT_EQ(approachDepth, -199.8f);
    auto moves = gldouble::callsNamed("glTranslatef");
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[0].args, (std::vector<double>{0, 0, -1}));
    EXPECT_EQ(moves[1].args, (std::vector<double>{0, 0, -199.8f}));
    std::vector<double> movingMoon = moves[3].args;

    renderAt(105017);
    EXPECT_NE(gldouble::callsNamed("glTranslatef")[3].args, movingMoon) << "moons advance while approaching";

    // Arrived before 110 s: the moons stand still, the depth stays.
    approachDepth = -30.0f;
    renderAt(109000);
    std::vector<double> stillMoon = gldouble::callsNamed("glTranslatef")[3].args;
    renderAt(109999);
    EXPECT_EQ(gldouble::callsNamed("glTranslatef")[3].args, stillMoon);
    EXPECT_EQ(gldouble::countOf("gluSphere"), 6u);
    EXPECT_EQ(approachDepth, -30.0f);

    // From 110 s: the card only, with no state of its own but the matrix and the texture.
    renderAt(110000);
    EXPECT_EQ(gldouble::countOf("gluSphere"), 0u);
    EXPECT_EQ(boundTextures(), std::vector<GLuint>{slotTexture(TEX_CANARD5)});
    for (const char* setter : {"glEnable", "glDisable", "glBlendFunc", "glDepthFunc", "glTexEnvf", "glColor4f"})
        EXPECT_EQ(gldouble::countOf(setter), 0u) << setter;
    auto quads = drawnPrimitives();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0][0].x, -1);
    EXPECT_EQ(quads[0][2].y, 1);
    const double* m = gldouble::state().modelview;
    EXPECT_NEAR(m[0], -1, 1e-12);
    EXPECT_NEAR(m[5], -1, 1e-12);
    EXPECT_EQ(m[14], -2);
}

TEST(TimelineScenes, VortexWindowDrawsTheColumnThenTheSingleTorus) {
    startEffectTest(120000);
    torusCloud = {0, nullptr};
    renderFrame();
    auto binds = boundTextures();
    ASSERT_GE(binds.size(), 3u);
    EXPECT_EQ(std::vector<GLuint>(binds.begin(), binds.begin() + 3),
              (std::vector<GLuint>{slotTexture(TEX_ZORBTXT), slotTexture(TEX_CHUTE), slotTexture(TEX_ZORBTXT)}));
    auto moves = gldouble::callsNamed("glTranslatef");
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[1].args, (std::vector<double>{1.5, -2.5, -4.6f}));
    EXPECT_NEAR(moves[2].args[1], 0.1 - 0.4, 1e-7);
    EXPECT_EQ(moves[2].args[2], -2);
}

TEST(TimelineScenes, SkyBackdropKeepsTheEnvironmentAndColourOfTheFrameBefore) {
    startEffectTest(134990);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(0.3f, 0.3f, 0.3f, 1);
    renderAt(135000);
    auto before = callsBeforeFirstPrimitive();
    for (const char* setter : {"glTexEnvf", "glTexEnvi", "glColor3f", "glColor4f"})
        EXPECT_EQ(std::count(before.begin(), before.end(), setter), 0) << setter;
    EXPECT_EQ(gldouble::callsNamed("glBindTexture")[0].args[1], slotTexture(TEX_SKY));
    EXPECT_EQ(drawnPrimitives()[0][0].z, -20);
}

TEST(TimelineScenes, ClosingWindowDrawsTwoToriAboveAndBelow) {
    startEffectTest(155000);
    torusCloud = {0, nullptr};
    renderFrame();
    auto moves = gldouble::callsNamed("glTranslatef");
    ASSERT_GE(moves.size(), 3u);
    EXPECT_NEAR(moves[1].args[1], 0.2 + 0.8, 1e-6);
    EXPECT_NEAR(moves[2].args[1], std::cos(0.2f * 0.03f) / 5 - 0.8, 1e-6);
}

} // namespace
