// The planet system: the moons' orbits, the six spheres, the far backdrop and the state left behind.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.h"
#include "effects/planets.h"

namespace {

// One moon: its sphere radius, the orbit's x and z half-axes, the start angle in radians, and the
// amount added to the angle on each animated call.
struct Moon {
    double radius, orbitX, orbitZ;
    float start, step;
};
const Moon moons[5] = {{1, 20, 20, 20, 0.008f},
                       {2, 40, 40, 80, 0.006f},
                       {5, 60, 60, 140, 0.004f},
                       {2, 80, 70, 40, 0.003f},
                       {1, 100, 100, 100, 0.001f}};

// The translations of the six spheres, in drawing order (the first one is the call's own depth).
std::vector<std::vector<double>> sphereCentres() {
    // Relies on the spheres making the only other glTranslatef calls in the log since it was last
    // cleared.
    std::vector<std::vector<double>> out;
    auto moves = gldouble::callsNamed("glTranslatef");
    for (size_t i = 1; i < moves.size(); ++i) out.push_back(moves[i].args);
    return out;
}

// The planet sits at the origin, and each moon lies on its ellipse in the y = 0 plane, at x =
// orbitX cos(angle) and z = orbitZ sin(angle). The 1e-5 tolerance allows for float rounding.
void expectMoonsAt(const std::vector<std::vector<double>>& centres, const float angles[5]) {
    ASSERT_EQ(centres.size(), 6u);
    EXPECT_EQ(centres[0], (std::vector<double>{0, 0, 0}));
    for (int m = 0; m < 5; ++m) {
        EXPECT_NEAR(centres[m + 1][0], moons[m].orbitX * std::cos(angles[m]), 1e-5) << "moon " << m + 1;
        EXPECT_EQ(centres[m + 1][1], 0);
        EXPECT_NEAR(centres[m + 1][2], moons[m].orbitZ * std::sin(angles[m]), 1e-5) << "moon " << m + 1;
    }
}

// The second argument chooses stepping: 0 holds the moons, and 1 advances each by its step before
// drawing. The expected angles are summed and rounded back to float after each call, to follow the
// same rounding. Moon one goes 20, 20.008, 20.016, 20.024 over three animated calls, and the two
// held calls keep it there.
TEST(Planets, MoonsStepBeforeDrawingOnlyWhenAskedAndHoldStillOtherwise) {
    startEffectTest(105000);
    float angles[5];
    for (int m = 0; m < 5; ++m) angles[m] = moons[m].start;

    // Held still from the start: the moons stand at their start angles in radians.
    drawPlanets(-200, 0);
    expectMoonsAt(sphereCentres(), angles);

    for (int call = 0; call < 3; ++call) {
        gldouble::clearCalls();
        drawPlanets(-150, 1);
        for (int m = 0; m < 5; ++m) angles[m] = static_cast<float>(angles[m] + static_cast<double>(moons[m].step));
        expectMoonsAt(sphereCentres(), angles);
    }
    EXPECT_NEAR(angles[0], 20.024, 1e-5);

    for (int call = 0; call < 2; ++call) {
        gldouble::clearCalls();
        drawPlanets(-30, 0);
        expectMoonsAt(sphereCentres(), angles);
    }
}

// The step comes before drawing, so even the first animated call shows moon one at 20.008 rad, not
// 20. The system's own translate carries the call's depth of -199.8.
TEST(Planets, FirstAnimatedCallDrawsMoonOneAtTwentyPlusOneStep) {
    startEffectTest(105000);
    drawPlanets(-199.8f, 1);
    auto centres = sphereCentres();
    ASSERT_EQ(centres.size(), 6u);
    EXPECT_NEAR(centres[1][0], 20 * std::cos(20.008), 1e-4);
    EXPECT_NEAR(centres[1][2], 20 * std::sin(20.008), 1e-4);
    EXPECT_EQ(gldouble::callsNamed("glTranslatef")[0].args, (std::vector<double>{0, 0, -199.8f}));
}

TEST(Planets, SixQuadricSpheresThenTheFarBackdropInTheCallersFrame) {
    startEffectTest(105000);
    glTranslatef(0, 0, -1);
    glColor4f(0.3f, 0.3f, 0.3f, 1);
    GlState before = gldouble::state();
    gldouble::clearCalls();
    drawPlanets(-100, 1);

    auto spheres = gldouble::callsNamed("gluSphere");
    ASSERT_EQ(spheres.size(), 6u);
    // The planet comes first with radius 10, then the moons in table order; 50 and 50 are the
    // slices and stacks passed to gluSphere.
    const double radii[6] = {10, 1, 2, 5, 2, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(spheres[i].args, (std::vector<double>{radii[i], 50, 50})) << i;

    // Each sphere: its own matrix, textured in replace mode, turned so its poles are vertical.
    std::vector<std::string> sphereCalls = {"glPushMatrix", "glEnable",  "glTexEnvf", "glBindTexture", "glTranslatef",
                                            "glRotatef",    "gluSphere", "glDisable", "glPopMatrix"};
    auto names = gldouble::names();
    // Each gluSphere is the seventh call of its nine-call block, so six names before the first one
    // is where the first block starts. The six blocks follow one another with nothing between
    // them.
    auto first = std::find(names.begin(), names.end(), "gluSphere") - 6;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::vector<std::string>(first + 9 * i, first + 9 * (i + 1)), sphereCalls) << "sphere " << i;
    auto binds = gldouble::callsNamed("glBindTexture");
    // Seven binds: one per sphere, all with the plasma texture, then the sky for the backdrop.
    ASSERT_EQ(binds.size(), 7u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(binds[i].args[1], slotTexture(TEX_NUAGPLASMA1)) << "sphere " << i;
    EXPECT_EQ(binds[6].args[1], slotTexture(TEX_SKY));
    for (const GlCall& turn : gldouble::callsNamed("glRotatef"))
        EXPECT_EQ(turn.args, (std::vector<double>{90, 1, 0, 0}));

    // Then, after the system's matrix is popped, the far backdrop with no transform of its own.
    std::vector<std::string> tail(names.end() - 15, names.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"glPopMatrix", "glPushMatrix", "glEnable", "glBindTexture", "glBegin",
                                        "glTexCoord2f", "glVertex3f", "glTexCoord2f", "glVertex3f", "glTexCoord2f",
                                        "glVertex3f", "glTexCoord2f", "glVertex3f", "glEnd", "glPopMatrix"}));
    auto backdrop = drawnPrimitives().back();
    // The backdrop is the last fifteen calls: a square from -120 to 120 in x and y at z = -200,
    // with texture coordinates running 0 to 1 counter-clockwise from the lower left.
    double expected[4][5] = {
        {0, 0, -120, -120, -200}, {1, 0, 120, -120, -200}, {1, 1, 120, 120, -200}, {0, 1, -120, 120, -200}};
    for (int v = 0; v < 4; ++v) {
        double got[5] = {backdrop[v].s, backdrop[v].t, backdrop[v].x, backdrop[v].y, backdrop[v].z};
        for (int f = 0; f < 5; ++f) EXPECT_EQ(got[f], expected[v][f]) << "vertex " << v;
    }

    // Left behind: depth testing on with GL_LESS, blending off, texturing on with the sky bound in
    // replace mode, the caller's colour unchanged, and the modelview as it was before the call.
    const GlState& after = gldouble::state();
    EXPECT_TRUE(gldouble::isEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(after.depthFunc, GLenum(GL_LESS));
    EXPECT_FALSE(gldouble::isEnabled(GL_BLEND));
    EXPECT_TRUE(gldouble::isEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(after.boundTexture, slotTexture(TEX_SKY));
    EXPECT_EQ(after.texEnvMode, GLenum(GL_REPLACE));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after.color[i], before.color[i]);
    expectModelviewAsBefore(before);
}

// drawSphere turns texturing off at its end even when the caller had it on. Its push is matched by
// a pop, so the depth is back at 1.
TEST(Planets, SphereAloneLeavesTexturingOffItsTextureBoundAndReplaceMode) {
    startEffectTest(0);
    glEnable(GL_TEXTURE_2D);
    drawSphere(2.5f, 1, 2, 3, 77);
    const GlState& after = gldouble::state();
    EXPECT_FALSE(gldouble::isEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(after.boundTexture, 77u);
    EXPECT_EQ(after.texEnvMode, GLenum(GL_REPLACE));
    EXPECT_EQ(after.modelviewDepth, 1);
    EXPECT_EQ(gldouble::callsNamed("glTranslatef")[0].args, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(gldouble::callsNamed("gluSphere")[0].args, (std::vector<double>{2.5, 50, 50}));
}

} // namespace
