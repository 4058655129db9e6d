// The tunnel: its grid, the wobble of its mouth, the texture flow and the state each blend mode leaves.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.h"
#include "effects/tunnel.h"

namespace {

struct GridVertex {
    double x, y, z;
};

// Cross-section n of angle k, read back from the quads: band n starts at (k, n), the last band ends at n = 31.
GridVertex gridVertex(const std::vector<std::vector<DrawnVertex>>& bands, int k, int n) {
    // Sections 0 to 30 are the start edges of the bands; section 31 exists only as the far edge of
    // band 30, read from its corner 3.
    int band = n < 31 ? n : 30;
    int corner = n < 31 ? 0 : 3;
    // Angles 0 to 14 are corner 0 of quad 4k; angle 15 starts the closing quad at index 60, whose
    // other corners lead back to angle 0.
    const DrawnVertex& v = bands[band][(k < 15 ? 4 * k : 60) + corner];
    return {v.x, v.y, v.z};
}

// Sixteen angles pi/8 apart cover the whole ring.
double ringAngle(int k) { return k * M_PI / 8; }

TEST(Tunnel, WobblingTubeFollowsThePhaseWithItsMouthCentredInX) {
    for (int shape : {0, 1}) {
        // The phase is the whole number of 14 ms steps, so 14 gives phase 1 and 549 gives 39.
        for (uint32_t elapsed : {0u, 14u, 549u, 60000u, 84999u, 1234567u}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " elapsed " << elapsed);
            startEffectTest(elapsed);
            drawTunnel(12, 12, 50, shape, 13, 0, 0, 1);
            auto primitives = drawnPrimitives();
            // The tube is always the last 31 primitives; shape 0 draws a background plane before
            // it.
            std::vector<std::vector<DrawnVertex>> bands(primitives.end() - 31, primitives.end());
            float p = static_cast<float>(elapsed / 14);
            // The wobble frequencies are single-precision constants applied to single-precision phases.
            auto arg = [p](int n, float frequency) { return static_cast<double>((2 * n + p) * frequency); };
            for (int k = 0; k < 16; ++k) {
                // At the mouth the x wobble terms cancel exactly, leaving 3 cos; in y 2.5 cos less
                // 2 cos leaves 0.5 cos(0.04 p), so only x is centred.
                GridVertex mouth = gridVertex(bands, k, 0);
                EXPECT_NEAR(mouth.x, 3 * std::cos(ringAngle(k)), 1e-5) << "k " << k;
                EXPECT_NEAR(mouth.y, 3 * std::sin(ringAngle(k)) + 0.5 * std::cos(arg(0, 0.04f)), 1e-5) << "k " << k;
                for (int n = 0; n < 32; ++n) {
                    GridVertex v = gridVertex(bands, k, n);
                    // Each section is offset by the wobble at n less the wobble at the mouth, and
                    // the radius tapers by n/12 from 3.
                    double x = std::cos(ringAngle(k)) * (3 - n / 12.0) + 2 * std::sin(arg(n, 0.037037037f)) +
                               std::cos(arg(n, 0.07692308f)) - 2 * std::sin(arg(0, 0.037037037f)) -
                               std::cos(arg(0, 0.07692308f));
                    double y = std::sin(ringAngle(k)) * (3 - n / 12.0) + 2.5 * std::cos(arg(n, 0.04f)) +
                               std::sin(arg(n, 0.05882353f)) - 2 * std::cos(arg(0, 0.04f)) -
                               std::sin(arg(0, 0.05882353f));
                    ASSERT_NEAR(v.x, x, 1e-5) << "k " << k << " n " << n;
                    ASSERT_NEAR(v.y, y, 1e-5) << "k " << k << " n " << n;
                    // Sections are one unit apart along -z, from 0 at the mouth to -31.
                    ASSERT_EQ(v.z, -n);
                }
            }
        }
    }
}

TEST(Tunnel, StraightTubeIsThePlainTaperAtEveryTime) {
    // An undefined shape number gets the straight tube too, never undefined vertices.
    for (int shape : {2, 7, -1}) {
        for (uint32_t elapsed : {0u, 61234u}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " elapsed " << elapsed);
            startEffectTest(elapsed);
            // A second argument of 8 tapers y faster than x: the y factor 3 - n/8 reaches 0 at n =
            // 24 and is -0.875 at n = 31, while x is still 3 - 31/12.
            drawTunnel(12, 8, 50, shape, 13, 0, 0, 1);
            auto bands = drawnPrimitives();
            // Without the plane the tube is exactly 31 bands.
            ASSERT_EQ(bands.size(), 31u);
            for (int k = 0; k < 16; ++k)
                for (int n = 0; n < 32; ++n) {
                    GridVertex v = gridVertex(bands, k, n);
                    ASSERT_NEAR(v.x, std::cos(ringAngle(k)) * (3 - n / 12.0), 1e-6) << "k " << k << " n " << n;
                    ASSERT_NEAR(v.y, std::sin(ringAngle(k)) * (3 - n / 8.0), 1e-6) << "k " << k << " n " << n;
                    ASSERT_EQ(v.z, -n);
                }
        }
    }
}

TEST(Tunnel, TextureWrapsTwiceAroundAndFlowsByThePhaseOverTheDivisor) {
    struct Case {
        int divisor;
        uint32_t elapsed;
    } cases[] = {{50, 0}, {50, 700}, {-50, 700}, {-50, 12345}, {7, 60001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "divisor " << c.divisor << " elapsed " << c.elapsed);
        startEffectTest(c.elapsed);
        drawTunnel(12, 12, c.divisor, 1, 13, 0, 0, 1);
        auto bands = drawnPrimitives();
        ASSERT_EQ(bands.size(), 31u);
        // The flow is the phase over the divisor, e.g. 700 ms gives phase 50, so 50 gives 1.0 and
        // -50 gives -1.0.
        double flow = static_cast<double>(c.elapsed / 14) / c.divisor;
        for (int n = 0; n < 31; ++n) {
            ASSERT_EQ(bands[n].size(), 64u);
            // Along the tube t advances 1/32 per section, so the 31 bands span 31/32 of the
            // texture plus the flow.
            double t0 = n / 32.0 + flow, t1 = (n + 1) / 32.0 + flow;
            for (int k = 0; k < 16; ++k) {
                const DrawnVertex* q = &bands[n][4 * k];
                // Quad k spans s from (k-1)/8 to k/8, starting at -0.125, and the closing quad
                // spans 1.75 to 1.875: sixteen eighths cover two texture widths around.
                double s0 = k < 15 ? (k - 1) * 0.125 : 1.75, s1 = k < 15 ? k * 0.125 : 1.875;
                double expected[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
                for (int corner = 0; corner < 4; ++corner) {
                    // s carries no flow and matches exactly; t adds the float flow, so it is only
                    // compared to within 1e-4.
                    ASSERT_EQ(q[corner].s, expected[corner][0]) << "n " << n << " k " << k << " corner " << corner;
                    ASSERT_NEAR(q[corner].t, expected[corner][1], 1e-4) << "n " << n << " k " << k;
                }
            }
            // The closing quad joins angle 15 back to angle 0.
            ASSERT_EQ(bands[n][61].x, bands[n][0].x);
            ASSERT_EQ(bands[n][62].x, bands[n][3].x);
            // Index 58 is corner 2 of quad 14, so the closing quad's last corner meets the end of
            // the previous quad.
            ASSERT_EQ(bands[n][63].x, bands[n][58].x);
        }
    }
}

TEST(Tunnel, LeavesReplaceModeTheTubeTextureAndTheBlendStateOfItsMode) {
    struct Case {
        int blendMode;
        bool depthOnEntry;
        bool depthAfter, blendAfter;
        // The depth and blend states and the blend factors that each mode must leave behind.
        GLenum src, dst;
    } cases[] = {
        {0, false, true, false, GL_ONE, GL_ZERO},
        {1, false, false, true, GL_SRC_ALPHA, GL_ONE},
        {1, true, true, true, GL_SRC_ALPHA, GL_ONE},
        {2, true, true, false, GL_ONE, GL_ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend mode " << c.blendMode << " depth on entry " << c.depthOnEntry);
        startEffectTest(60000);
        glTranslatef(0, 0, -1);
        if (c.depthOnEntry) glEnable(GL_DEPTH_TEST);
        // GL_ALWAYS is set first so the test can see which modes put GL_LESS back; mode 2 leaves
        // it alone.
        glDepthFunc(GL_ALWAYS);
        GlState before = gldouble::state();
        gldouble::clearCalls();

        // The fifth argument is the tube's texture slot, 4 here, and the last argument 0 is the
        // background spin.
        drawTunnel(11.5f, 11.5f, -50, 1, 4, 0, c.blendMode, 0);

        const GlState& after = gldouble::state();
        // Mode 0 and mode 2 leave depth on and blending off; mode 1 blends additively and leaves
        // depth as it found it.
        EXPECT_EQ(gldouble::isEnabled(GL_DEPTH_TEST), c.depthAfter);
        EXPECT_EQ(gldouble::isEnabled(GL_BLEND), c.blendAfter);
        EXPECT_EQ(after.blendSrc, c.src);
        EXPECT_EQ(after.blendDst, c.dst);
        EXPECT_EQ(after.depthFunc, c.blendMode == 2 ? GLenum(GL_ALWAYS) : GLenum(GL_LESS));
        EXPECT_TRUE(gldouble::isEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(after.texEnvMode, GLenum(GL_REPLACE));
        EXPECT_EQ(after.boundTexture, slotTexture(4));
        expectModelviewAsBefore(before);
        auto scales = gldouble::callsNamed("glScalef");
        ASSERT_EQ(scales.size(), 1u);
        // With 11.5 for both the first arguments the call makes exactly one scale, (5.25, 5.5,
        // 10).
        EXPECT_EQ(scales[0].args, (std::vector<double>{5.25, 5.5, 10}));
        EXPECT_EQ(gldouble::countOf("glBegin"), 31u);
        EXPECT_EQ(gldouble::countOf("glEnd"), 31u);
    }
}

TEST(Tunnel, BackgroundPlaneTurnsAndApproachesWithTheClockOnlyForShapeZero) {
    struct Case {
        int shape;
        float backSpin;
        bool plane;
        bool turns;
        double degrees;
    } cases[] = {{0, 1, true, true, 1200}, {0, 2.5f, true, true, 480}, {0, 0, true, false, 0}, {1, 1, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " spin " << c.backSpin);
        startEffectTest(60000);
        drawTunnel(12, 12, 50, c.shape, 13, 9, 0, c.backSpin);
        auto names = gldouble::names();
        auto primitives = drawnPrimitives();
        // For shapes other than 0 the push is followed directly by the tube's scale, with no plane
        // and no rotation.
        if (!c.plane) {
            EXPECT_EQ(names.front(), "glPushMatrix");
            EXPECT_EQ(names[1], "glScalef");
            EXPECT_EQ(primitives.size(), 31u);
            EXPECT_EQ(gldouble::countOf("glRotatef"), 0u);
            continue;
        }
        std::vector<std::string> head = {"glPushMatrix", "glEnable", "glBindTexture"};
        if (c.turns) head.push_back("glRotatef");
        head.push_back("glTranslatef");
        head.push_back("glBegin");
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + head.size()), head);
        // The seventh argument, 9 here, picks the plane's texture slot.
        EXPECT_EQ(gldouble::calls()[2].args[1], slotTexture(9));
        auto rotations = gldouble::callsNamed("glRotatef");
        if (c.turns) {
            ASSERT_EQ(rotations.size(), 1u);
            EXPECT_EQ(rotations[0].args, (std::vector<double>{c.degrees, 0, 0, 1}));
        } else {
            EXPECT_TRUE(rotations.empty());
        }
        EXPECT_NEAR(gldouble::callsNamed("glTranslatef")[0].args[2], 75, 1e-5);
        ASSERT_EQ(primitives.size(), 32u);
        // The plane is a 24 by 24 square at z = -20.
        for (const DrawnVertex& v : primitives[0]) {
            EXPECT_EQ(std::fabs(v.x), 12);
            EXPECT_EQ(std::fabs(v.y), 12);
            EXPECT_EQ(v.z, -20);
        }
        // The push of the plane's frame is popped again, leaving the caller's depth of 1.
        EXPECT_EQ(gldouble::state().modelviewDepth, 1);
    }
}

} // namespace
