// The timeline's scene windows from the tunnel on: which effects each frame calls, and with what.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.h"
#include "timeline/timeline.h"

namespace {

// Texture names in the order the frame bound them.
std::vector<GLuint> boundTextures() {
    std::vector<GLuint> out;
    for (const GlCall& bind : gldouble::callsNamed("glBindTexture")) out.push_back(static_cast<GLuint>(bind.args[1]));
    return out;
}

// Sets the clock and drops the call log but keeps GL state, then renders one frame.
void renderAt(uint32_t elapsed) {
    setElapsed(elapsed);
    gldouble::clearCalls();
    renderFrame();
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
    // Both tubes use the same scale; the second is told apart by its texture and blending.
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
        // Stops at the second tube's first glBegin.
        if (scalesSeen == 2 && call.name == "glBegin") break;
        if ((call.name == "glEnable" || call.name == "glDisable") && call.args[0] == GL_DEPTH_TEST)
            depthSwitches.push_back(call.name);
    }
    EXPECT_EQ(depthSwitches, std::vector<std::string>{"glEnable"});
}

TEST(TimelineScenes, PlanetWindowPassesTheNewDepthAndMovesTheMoonsOnlyWhileApproaching) {
    startEffectTest(105000);
    renderAt(105000);
    EXPECT_FLOAT_EQ(approachDepth, -199.8f);
    auto moves = gldouble::callsNamed("glTranslatef");
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[0].args, (std::vector<double>{0, 0, -1}));
    // The second translation carries the depth just computed, after the first pushes everything
    // back by 1.
    EXPECT_EQ(moves[1].args, (std::vector<double>{0, 0, -199.8f}));
    // The fourth translation is the one checked for the moving moon.
    std::vector<double> movingMoon = moves[3].args;

    renderAt(105017);
    // 17 ms later the same translation must differ.
    EXPECT_NE(gldouble::callsNamed("glTranslatef")[3].args, movingMoon) << "moons advance while approaching";

    // Arrived before 110 s: the moons stand still, the depth stays.
    approachDepth = -30.0f;
    renderAt(109000);
    std::vector<double> stillMoon = gldouble::callsNamed("glTranslatef")[3].args;
    renderAt(109999);
    EXPECT_EQ(gldouble::callsNamed("glTranslatef")[3].args, stillMoon);
    // Six spheres are drawn in this frame.
    EXPECT_EQ(gldouble::countOf("gluSphere"), 6u);
    // The window does not change the depth once arrived.
    EXPECT_EQ(approachDepth, -30.0f);
}

TEST(TimelineScenes, VortexWindowDrawsTheColumnThenTheSingleTorus) {
    startEffectTest(120000);
    // The frame is drawn with torusCloud reset to {0, nullptr}.
    torusCloud = {0, nullptr};
    renderFrame();
    auto binds = boundTextures();
    ASSERT_GE(binds.size(), 3u);
    EXPECT_EQ(std::vector<GLuint>(binds.begin(), binds.begin() + 3),
              (std::vector<GLuint>{slotTexture(TEX_ZORBTXT), slotTexture(TEX_CHUTE), slotTexture(TEX_ZORBTXT)}));
    auto moves = gldouble::callsNamed("glTranslatef");
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[1].args, (std::vector<double>{1.5, -2.5, -4.6f}));
    // 0.1 - 0.4 is compared within 1e-7 since it is computed in float.
    EXPECT_NEAR(moves[2].args[1], 0.1 - 0.4, 1e-7);
    EXPECT_EQ(moves[2].args[2], -2);
}

TEST(TimelineScenes, ClosingWindowDrawsTwoToriAboveAndBelow) {
    startEffectTest(155000);
    torusCloud = {0, nullptr};
    renderFrame();
    auto moves = gldouble::callsNamed("glTranslatef");
    ASSERT_GE(moves.size(), 3u);
    EXPECT_NEAR(moves[1].args[1], 0.2 + 0.8, 1e-6);
    // cos(0.2 × 0.03) / 5 - 0.8 ≈ -0.6.
    EXPECT_NEAR(moves[2].args[1], std::cos(0.2f * 0.03f) / 5 - 0.8, 1e-6);
}

} // namespace
