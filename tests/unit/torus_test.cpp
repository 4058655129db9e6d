// The point-cloud torus: the shared angle, the drift and rotations, the points as quads, the modes.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.h"
#include "effects/torus.h"

namespace {

// The angles and placement constants of one torus: the centre drifts with the angle from before
// the call's 0.03 step, the four rotations use the angle after it, and the drift is divided by
// divisor before yOffset is added to y.
struct Placement {
    double driftAngle; // the angle before the call's step
    double turnAngle;  // the angle after it
    double divisor, yOffset;
};

// The call's translation and its four rotations, in order.
void expectPlacement(const std::vector<GlCall>& moves, const std::vector<GlCall>& turns, size_t at,
                     const Placement& p) {
    // The drift angle is formed as the single-precision product 0.2f times the angle, so the
    // expected centre rounds as the drawn one does; with divisor 5, offset 0.8 and angle 0 the
    // centre is (0, 1.0, -2).
    double b = static_cast<float>(0.2f * static_cast<float>(p.driftAngle));
    EXPECT_NEAR(moves[at].args[0], std::sin(b) / p.divisor, 1e-6);
    EXPECT_NEAR(moves[at].args[1], std::cos(b) / p.divisor + p.yOffset, 1e-6);
    EXPECT_EQ(moves[at].args[2], -2);
    // Each torus logs four consecutive glRotatef calls, so torus `at` starts at index 4 * at; the
    // first turn is always a fixed 90 degrees about -x.
    EXPECT_EQ(turns[4 * at].args, (std::vector<double>{90, -1, 0, 0}));
    // The remaining turns are 20 sin A about y, 30 cos A about x and 10 A about z, with A the
    // angle after the step.
    EXPECT_NEAR(turns[4 * at + 1].args[0], 20 * std::sin(p.turnAngle), 1e-5);
    EXPECT_EQ(std::vector<double>(turns[4 * at + 1].args.begin() + 1, turns[4 * at + 1].args.end()),
              (std::vector<double>{0, 1, 0}));
    EXPECT_NEAR(turns[4 * at + 2].args[0], 30 * std::cos(p.turnAngle), 1e-5);
    EXPECT_EQ(std::vector<double>(turns[4 * at + 2].args.begin() + 1, turns[4 * at + 2].args.end()),
              (std::vector<double>{1, 0, 0}));
    EXPECT_NEAR(turns[4 * at + 3].args[0], 10 * p.turnAngle, 1e-5);
    EXPECT_EQ(std::vector<double>(turns[4 * at + 3].args.begin() + 1, turns[4 * at + 3].args.end()),
              (std::vector<double>{0, 0, 1}));
}

TEST(PointTorus, EmptyCloudStillAdvancesTheAngleThatTheTwinToriContinue) {
    startEffectTest(120000);
    // With no points, the call still issues its state, placement, bind, scale and an empty
    // glBegin/glEnd pair.
    torusCloud = {0, nullptr};

    // A nonzero last argument selects the additive mode, which is why glDisable, glBlendFunc and
    // glEnable come before the translation.
    drawPointTorus(10, -0.4f, 1);
    // First frame of the vortex scene: centre at (0, 0.1 - 0.4, -2), rotations with 0.03.
    expectPlacement(gldouble::callsNamed("glTranslatef"), gldouble::callsNamed("glRotatef"), 0, {0, 0.03, 10, -0.4f});
    EXPECT_EQ(gldouble::names(),
              (std::vector<std::string>{"glPushMatrix", "glDisable", "glBlendFunc", "glEnable", "glTranslatef",
                                        "glRotatef", "glRotatef", "glRotatef", "glRotatef", "glEnable", "glBindTexture",
                                        "glScalef", "glBegin", "glEnd", "glPopMatrix"}));

    // The second call starts from the 0.03 the first one left and steps again to 0.06, so the
    // angle lives across calls.
    gldouble::clearCalls();
    drawPointTorus(10, -0.4f, 1);
    expectPlacement(gldouble::callsNamed("glTranslatef"), gldouble::callsNamed("glRotatef"), 0,
                    {0.03, 0.06, 10, -0.4f});

    // A = 0.06: the upper torus drifts with A and turns with A + 0.03, the lower one with A + 0.03 and A + 0.06.
    for (int frame = 0; frame < 2; ++frame) {
        gldouble::clearCalls();
        // Each twin-tori frame places two tori and steps the shared angle once per torus, 0.06 in
        // all, hence a = 0.06 + 0.06 per frame.
        drawTwinTori();
        double a = 0.06 + frame * 0.06;
        auto moves = gldouble::callsNamed("glTranslatef");
        auto turns = gldouble::callsNamed("glRotatef");
        ASSERT_EQ(moves.size(), 2u);
        ASSERT_EQ(turns.size(), 8u);
        // Both tori drift with divisor 5; the upper one sits 0.8 above, the lower one 0.8 below.
        expectPlacement(moves, turns, 0, {a, a + 0.03, 5, 0.8f});
        expectPlacement(moves, turns, 1, {a + 0.03, a + 0.06, 5, -0.8f});
    }
}

TEST(PointTorus, PointsBecomeQuadsScaledAndProjectedOntoTheTexture) {
    startEffectTest(120000);
    // One quad and two leftover points, which are passed on for GL to drop.
    float points[] = {1000, 0, 0, 0, 1000, 0, -1000, 0, 250, 0, -1000, 0, 5, 10, 15, 12345, -6789, 0.5f};
    // Six points take eighteen floats, three coordinates each.
    torusCloud = {6, points};
    drawPointTorus(10, -0.4f, 0);

    // With 10 as the first argument the cloud is scaled by 5 on every axis.
    EXPECT_EQ(gldouble::callsNamed("glScalef")[0].args, (std::vector<double>{5, 5, 5}));
    auto coords = gldouble::callsNamed("glTexCoord3f");
    auto vertices = gldouble::callsNamed("glVertex3d");
    ASSERT_EQ(coords.size(), 6u);
    ASSERT_EQ(vertices.size(), 6u);
    for (int i = 0; i < 6; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            // Each coordinate is 0.0002 times the stored value in single precision, used both as
            // the 3D texture coordinate and the vertex, so 1000 becomes 0.2 and 250 becomes 0.05.
            double expected = static_cast<float>(0.0002f * points[3 * i + axis]);
            EXPECT_EQ(coords[i].args[axis], expected) << "point " << i << " axis " << axis;
            EXPECT_EQ(vertices[i].args[axis], expected) << "point " << i << " axis " << axis;
        }
}

TEST(PointTorus, ReleasedCloudDrawsNoPoints) {
    startEffectTest(120000);
    // A count of 4 with a null pointer yields no vertices, yet one empty glBegin/glEnd pair is
    // still issued.
    torusCloud = {4, nullptr};
    drawPointTorus(5, 0.8f, 1);
    EXPECT_EQ(gldouble::countOf("glVertex3d"), 0u);
    EXPECT_EQ(gldouble::countOf("glBegin"), 1u);
    EXPECT_EQ(gldouble::countOf("glEnd"), 1u);
}

TEST(PointTorus, LeavesTheSelectedModeTheColumnTextureAndTheCallersMatrix) {
    struct Case {
        int additive;
        bool additiveMode;
    } cases[] = {{1, true}, {-3, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.additive);
        startEffectTest(160000);
        torusCloud = {0, nullptr};
        glTranslatef(0, 0, -1);
        // Each case starts from the other mode's state, so the checks prove the call sets its mode
        // rather than inheriting it.
        if (c.additive)
            glEnable(GL_DEPTH_TEST);
        else
            glEnable(GL_BLEND);
        glColor4f(0.3f, 0.3f, 0.3f, 1);
        // The snapshot is compared afterwards for texture environment, colour and modelview, none
        // of which the torus may change.
        GlState before = gldouble::state();
        drawPointTorus(5, 0.8f, c.additive);
        const GlState& after = gldouble::state();
        expectRenderMode(c.additiveMode);
        EXPECT_TRUE(gldouble::isEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(after.boundTexture, slotTexture(TEX_ZORBTXT));
        EXPECT_EQ(after.texEnvMode, before.texEnvMode);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(after.color[i], before.color[i]);
        expectModelviewAsBefore(before);
    }
}

} // namespace
