// The vortex: rings drawn from the previous call's tables, the phase steps, the backdrop and the modes.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.h"
#include "effects/vortex.h"

namespace {

// Each ring rises by this step in y and in t; it is 11/256, exact in binary, so heights compare
// with EXPECT_EQ and ring 127 sits at 5.45703125.
const double RING_STEP = 0.04296875;

double radiusAt(int ring, double p) {
    // Ring 127 has radius 0, closing the top of the column into a point.
    if (ring == 127) return 0;
    return 0.8 + 0.1 * std::sin(0.125 * ring + p) + 0.15 * std::sin(ring / 3.0 - 0.8 * p);
}
// The twist shifts the texture s coordinate of a ring, and is 0 at the top ring.
double twistAt(int ring, double p) { return ring == 127 ? 0 : 0.5 * std::sin(ring / 12.0 + 0.2 * p); }

// The column is the first primitive: band i, segment j is quad 32 i + j.
void expectColumnOfPhase(const std::vector<DrawnVertex>& column, bool collapsed, double p) {
    // 127 bands of 32 segments of 4 corners: 16256 vertices.
    ASSERT_EQ(column.size(), 127u * 32 * 4);
    for (int i = 0; i < 127; ++i)
        for (int j = 0; j < 32; ++j) {
            const DrawnVertex* q = &column[4 * (32 * i + j)];
            struct Corner {
                int ring, segment;
            } corners[4] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (int c = 0; c < 4; ++c) {
                int ring = corners[c].ring, segment = corners[c].segment;
                // The collapsed tables of the first call have every radius and twist at zero, so x
                // and z are 0 for all vertices.
                double r = collapsed ? 0 : 0.7 * radiusAt(ring, p);
                double twist = collapsed ? 0 : twistAt(ring, p);
                // Segments are pi/16 apart, so segment 32 at the end of j = 31 closes the full
                // circle.
                double a = segment * M_PI / 16;
                ASSERT_NEAR(q[c].x, r * std::cos(a), 1e-5) << "band " << i << " segment " << j << " corner " << c;
                ASSERT_NEAR(q[c].z, r * std::sin(a), 1e-5) << "band " << i << " segment " << j << " corner " << c;
                ASSERT_EQ(q[c].y, ring * RING_STEP);
                ASSERT_EQ(q[c].t, ring * RING_STEP);
                // s grows 1/8 per segment, wrapping the texture four times around, plus the ring's
                // twist.
                ASSERT_NEAR(q[c].s, segment * 0.125 + twist, 1e-5) << "band " << i << " segment " << j;
            }
        }
}

TEST(Vortex, EachCallDrawsTheRingsOfThePreviousCallsPhase) {
    startEffectTest(120000);
    // The first call has no previous call, so it draws the collapsed tables.
    drawVortex(1);
    expectColumnOfPhase(drawnPrimitives()[0], true, 0);
    // Phases far apart, including elapsed times past 2^31 ms that only an unsigned division keeps positive;
    // the phase is kept as a float, which rounds the large ones.
    uint32_t previous = 120000;
    for (uint32_t elapsed : {125000u, 3000000000u, 3000005000u, 121000u}) {
        SCOPED_TRACE(elapsed);
        gldouble::clearCalls();
        setElapsed(elapsed);
        drawVortex(1);
        // The phase is the previous elapsed time over 120 as a float: 125000 gives 1041, while
        // above 2^24 a float holds only even integers, so 3000005000 / 120 = 25000041 is rounded;
        // the last case makes the phase go backward.
        expectColumnOfPhase(drawnPrimitives()[0], false, static_cast<float>(previous / 120));
        previous = elapsed;
    }
}

TEST(Vortex, TheColumnChangesOnlyOnceEvery120Ms) {
    startEffectTest(130000);
    std::vector<std::vector<DrawnVertex>> columns;
    for (uint32_t elapsed : {130000u, 130079u, 130080u, 130199u, 130200u, 130210u}) {
        setElapsed(elapsed); // phases 1083, 1083, 1084, 1084, 1085, 1085
        gldouble::clearCalls();
        drawVortex(1);
        columns.push_back(drawnPrimitives()[0]);
    }
    // Only x, z and s are compared, because y and t depend on the ring alone, not on the phase.
    auto same = [](const std::vector<DrawnVertex>& a, const std::vector<DrawnVertex>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].z != b[i].z || a[i].s != b[i].s) return false;
        return true;
    };
    // Call n draws the phase of call n - 1.
    EXPECT_FALSE(same(columns[1], columns[0]));
    // Calls 1 and 2 both draw phase 1083; reaching 1084 at 130080 shows only in call 3.
    EXPECT_TRUE(same(columns[2], columns[1]));
    EXPECT_FALSE(same(columns[3], columns[2]));
    EXPECT_TRUE(same(columns[4], columns[3]));
    EXPECT_FALSE(same(columns[5], columns[4]));
}

TEST(Vortex, ColumnInItsOwnFrameThenTheBackdropInTheCallers) {
    startEffectTest(121000);
    glTranslatef(0, 0, -1);
    GlState before = gldouble::state();
    gldouble::clearCalls();
    drawVortex(1);

    auto names = gldouble::names();
    // The first ten calls are the texture enable, the bind, three mode calls, then the push,
    // translation and glBegin of the column.
    std::vector<std::string> head(names.begin(), names.begin() + 10);
    EXPECT_EQ(head[0], "glEnable");
    EXPECT_EQ(head[1], "glBindTexture");
    EXPECT_EQ(head[5], "glPushMatrix");
    EXPECT_EQ(head[6], "glTranslatef");
    EXPECT_EQ(head[7], "glBegin");
    // The column is placed in its own pushed frame; -4.6f is compared as the float widened to
    // double.
    EXPECT_EQ(gldouble::calls()[6].args, (std::vector<double>{1.5, -2.5, -4.6f}));
    auto binds = gldouble::callsNamed("glBindTexture");
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].args[1], slotTexture(TEX_ZORBTXT));
    EXPECT_EQ(binds[1].args[1], slotTexture(TEX_CHUTE));

    auto primitives = drawnPrimitives();
    ASSERT_EQ(primitives.size(), 2u);
    // The top band closes into a point on the axis, 127 rings above the foot.
    for (int j = 0; j < 32; ++j) {
        // Band 126 is the last one; its corners 1 and 2 lie on ring 127, at radius 0.
        const DrawnVertex* q = &primitives[0][4 * (32 * 126 + j)];
        EXPECT_EQ(q[1].y, 127 * RING_STEP);
        EXPECT_EQ(q[1].x, 0);
        EXPECT_EQ(q[2].z, 0);
    }
    // Each row is s, t, x, y, z: a 24 by 20 quad at z = -20 carrying the whole texture.
    double backdrop[4][5] = {{0, 0, -12, -10, -20}, {1, 0, 12, -10, -20}, {1, 1, 12, 10, -20}, {0, 1, -12, 10, -20}};
    for (int v = 0; v < 4; ++v) {
        const DrawnVertex& d = primitives[1][v];
        double got[5] = {d.s, d.t, d.x, d.y, d.z};
        for (int f = 0; f < 5; ++f) EXPECT_EQ(got[f], backdrop[v][f]) << "vertex " << v;
    }
    // The pop comes before the backdrop, which is drawn in the caller's frame.
    auto popAt = std::find(names.begin(), names.end(), "glPopMatrix");
    // The reverse search's base() less one is the forward iterator to the last glBegin, the
    // backdrop's.
    auto lastBegin = std::find(names.rbegin(), names.rend(), "glBegin").base() - 1;
    EXPECT_LT(popAt, lastBegin);
    expectModelviewAsBefore(before);
}

TEST(Vortex, LeavesTheModeItSelectsWithTheBackdropTextureAndNoEnvironmentChange) {
    // The mode calls follow the bind of the column's texture, in this order and with these arguments.
    const std::vector<GlCall> additiveCalls = {
        {"glDisable", {GL_DEPTH_TEST}}, {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE}}, {"glEnable", {GL_BLEND}}};
    const std::vector<GlCall> opaqueCalls = {
        {"glDepthFunc", {GL_LESS}}, {"glEnable", {GL_DEPTH_TEST}}, {"glDisable", {GL_BLEND}}};
    struct Case {
        int additive;
        bool additiveMode;
    } cases[] = {{1, true}, {7, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.additive);
        startEffectTest(125000);
        // Each case starts from the other mode's state so the mode calls must set it.
        if (c.additive)
            glEnable(GL_DEPTH_TEST);
        else
            glEnable(GL_BLEND);
        // A green colour is set to show the call leaves the current colour as it is.
        glColor4f(0, 1, 0, 1);
        gldouble::clearCalls();
        drawVortex(c.additive);
        const std::vector<GlCall>& calls = gldouble::calls();
        ASSERT_GT(calls.size(), 5u);
        const std::vector<GlCall>& modeCalls = c.additiveMode ? additiveCalls : opaqueCalls;
        // The three mode calls come right after the texture enable and the bind, at indices 2 to
        // 4.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(calls[2 + i].name, modeCalls[i].name) << "call " << 2 + i;
            EXPECT_EQ(calls[2 + i].args, modeCalls[i].args) << "call " << 2 + i;
        }
        const GlState& after = gldouble::state();
        expectRenderMode(c.additiveMode);
        EXPECT_TRUE(gldouble::isEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(after.boundTexture, slotTexture(TEX_CHUTE));
        // The environment mode stays at GL_MODULATE and no glTexEnv call is made at all.
        EXPECT_EQ(after.texEnvMode, GLenum(GL_MODULATE));
        EXPECT_EQ(gldouble::countOf("glTexEnvf") + gldouble::countOf("glTexEnvi"), 0u);
        EXPECT_EQ(after.color[0], 0);
        EXPECT_EQ(after.color[1], 1);
    }
}

} // namespace
