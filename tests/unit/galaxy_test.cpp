// The galaxy scene: the clock-driven angle, the three populations, the billboards and the state left behind.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.h"
#include "effects/galaxy.h"
#include "effects/galaxy_model.h"

namespace {

// Writes the globals that buildGalaxy would set, so a test controls the camera without building
// the random galaxy. The target is the origin and up is (0, 10, 0).
void setCamera(std::vector<float> eye) {
    for (int i = 0; i < 3; ++i) {
        galaxyEye[i] = eye[i];
        galaxyTarget[i] = 0;
        galaxyUp[i] = i == 1 ? 10 : 0;
    }
}

// Overwrites one record with a fixed colour (0.5, 0.25, 1.25) and the given spin, so its draw
// calls can be picked out and predicted.
void setStar(GalaxyStar& star, float x, float y, float z, float spinRate) {
    star = {x, y, z, 0.5f, 0.25f, 1.25f, spinRate};
}

// Each star is drawn as a glPushMatrix followed at once by glTranslatef; taking only such pairs
// skips any other translation. The scan starts at 1 because it looks one call back.
std::vector<GlCall> translationsOfStars() {
    std::vector<GlCall> out;
    const auto& calls = gldouble::calls();
    for (size_t i = 1; i < calls.size(); ++i)
        if (calls[i].name == "glTranslatef" && calls[i - 1].name == "glPushMatrix") out.push_back(calls[i]);
    return out;
}

TEST(Galaxy, AngleCountsWhole50MsPeriodsAndDrivesTheCameraAndTheCloudPlane) {
    setCamera({0, 50, 40});
    // The angle counts whole steps of elapsed / 50: 85049 still gives 1700, 85050 gives 1701 and
    // 104999 gives 2099.
    struct Case {
        uint32_t elapsed;
        double angle;
    } cases[] = {{85000, 1700}, {85049, 1700}, {85050, 1701}, {104999, 2099}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        startEffectTest(c.elapsed);
        drawGalaxy();
        auto lookAt = gldouble::callsNamed("gluLookAt");
        ASSERT_EQ(lookAt.size(), 1u);
        // The eye bobs around its set position. y gains cos(angle) and z gains sin(0.2 · angle),
        // with the angle used directly as radians. x, the target and up stay as set.
        EXPECT_EQ(lookAt[0].args,
                  (std::vector<double>{0, 50 + std::cos(c.angle), 40 + std::sin(0.2 * c.angle), 0, 0, 0, 0, 10, 0}));
        auto rotations = gldouble::callsNamed("glRotatef");
        // Two billboard turns per sprite, then the cloud plane's.
        ASSERT_EQ(rotations.size(), 2 * 1200 + 1u);
        // The cloud plane's turn comes last: the angle, negated, about the y axis, in degrees.
        EXPECT_EQ(rotations.back().args, (std::vector<double>{-c.angle, 0, 1, 0}));
    }
    // Frames within one period draw exactly the same picture.
    startEffectTest(85001);
    drawGalaxy();
    std::vector<GlCall> first = gldouble::calls();
    gldouble::clearCalls();
    setElapsed(85049);
    drawGalaxy();
    ASSERT_EQ(first.size(), gldouble::calls().size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i].args, gldouble::calls()[i].args) << first[i].name;
}

TEST(Galaxy, PopulationsTurnAtTheirOwnRatesAndTheFlatOneIsWarped) {
    setCamera({0, 50, 40});
    // The y of 7 given to the population 1 star does not survive, because that population is drawn
    // at y 0.
    setStar(galaxyPop1[0], 3, 7, 4, 0);
    setStar(galaxyPop2[0], 10, 5, 0, 1);
    setStar(galaxyPop3[0], 10, -20, 0, 0.5f);
    setStar(galaxyPop3[799], 0, 19, 10, 0.1f);
    // Expected translations follow x' = x · cos a − z · sin a and z' = x · sin a + z · cos a. For
    // populations 2 and 3, a is the angle in degrees times the spin rate. Population 1 turns by
    // the full angle and its z becomes 0.02 · x' · z'. At 2250 (45 degrees) its star (3, 4) gives
    // x' = −1/√2 and z' = 7/√2, so z = −0.07; at 0 it gives 0.02 · 3 · 4 = 0.24.
    struct Case {
        uint32_t elapsed; // galaxyAngle = elapsed / 50 degrees
        double pop1[3], pop2[3], pop3first[3], pop3last[3];
    } cases[] = {
        {0, {3, 0, 0.24}, {10, 5, 0}, {10, -20, 0}, {0, 19, 10}},
        {4500,
         {-4, 0, -0.24},
         {0, 5, 10},
         {10 * M_SQRT1_2, -20, 10 * M_SQRT1_2},
         {-10 * std::sin(M_PI / 20), 19, 10 * std::cos(M_PI / 20)}},
        {2250,
         {-M_SQRT1_2, 0, 0.02 * -M_SQRT1_2 * 7 * M_SQRT1_2},
         {10 * M_SQRT1_2, 5, 10 * M_SQRT1_2},
         {10 * std::cos(M_PI / 8), -20, 10 * std::sin(M_PI / 8)},
         {-10 * std::sin(M_PI / 40), 19, 10 * std::cos(M_PI / 40)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        startEffectTest(c.elapsed);
        drawGalaxy();
        auto moves = translationsOfStars();
        ASSERT_EQ(moves.size(), 1200u);
        const double* expected[] = {c.pop1, c.pop2, c.pop3first, c.pop3last};
        // Sprites come in population order (200, 200, then 800), so 0, 200 and 400 are the first
        // of each population and 1199 is the last of population 3.
        const GlCall* got[] = {&moves[0], &moves[200], &moves[400], &moves[1199]};
        for (int i = 0; i < 4; ++i)
            for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(got[i]->args[axis], expected[i][axis], 1e-5) << i;
    }
}

// Populations 1, 2 and 3 bind TEX_PARTICULE1, TEX_PARTICULE2 and TEX_NUAGESOMBRE once each. The
// cloud plane reuses the third binding, so only three binds are seen.
TEST(Galaxy, SpritesUseTheirPopulationsTextureSizeAndColour) {
    setCamera({0, 50, 40});
    setStar(galaxyPop1[5], 1, 0, 1, 0);
    setStar(galaxyPop2[5], 1, 0, 1, 1);
    setStar(galaxyPop3[5], 1, 0, 1, 1);
    startEffectTest(90000);
    drawGalaxy();

    auto binds = gldouble::callsNamed("glBindTexture");
    ASSERT_EQ(binds.size(), 3u);
    EXPECT_EQ(binds[0].args[1], slotTexture(TEX_PARTICULE1));
    EXPECT_EQ(binds[1].args[1], slotTexture(TEX_PARTICULE2));
    EXPECT_EQ(binds[2].args[1], slotTexture(TEX_NUAGESOMBRE));

    auto quads = drawnPrimitives();
    ASSERT_EQ(quads.size(), 1201u);
    // Half-widths per range: 5 for population 1, 2 for population 2, 1 for population 3, and 60
    // for the single cloud quad drawn last.
    struct Range {
        size_t from, to;
        double half;
    } ranges[] = {{0, 200, 5}, {200, 400, 2}, {400, 1200, 1}, {1200, 1201, 60}};
    for (const Range& r : ranges)
        for (size_t i = r.from; i < r.to; ++i) {
            const auto& q = quads[i];
            ASSERT_EQ(q.size(), 4u);
            // Every quad lies flat at y 0 in its own frame, and the billboard turns do the rest.
            // Texture corner (0, 0) sits at (−half, −half) and the corners go round to (0, 1) at
            // (half, −half).
            double expected[4][5] = {{0, 0, -r.half, 0, -r.half},
                                     {1, 0, -r.half, 0, r.half},
                                     {1, 1, r.half, 0, r.half},
                                     {0, 1, r.half, 0, -r.half}};
            for (int v = 0; v < 4; ++v) {
                double got[5] = {q[v].s, q[v].t, q[v].x, q[v].y, q[v].z};
                for (int f = 0; f < 5; ++f) ASSERT_EQ(got[f], expected[v][f]) << "quad " << i << " vertex " << v;
            }
        }

    // Population 1 sets RGB only. Populations 2 and 3 set RGBA with alpha 1, and the cloud plane
    // adds one final white, giving 1000 + 1 calls. rgba[205] is population 3's record 5, after
    // population 2's 200.
    auto rgb = gldouble::callsNamed("glColor3f");
    auto rgba = gldouble::callsNamed("glColor4f");
    ASSERT_EQ(rgb.size(), 200u);
    ASSERT_EQ(rgba.size(), 1001u);
    EXPECT_EQ(rgb[5].args, (std::vector<double>{0.5, 0.25, 1.25}));
    EXPECT_EQ(rgba[5].args, (std::vector<double>{0.5, 0.25, 1.25, 1}));
    EXPECT_EQ(rgba[205].args, (std::vector<double>{0.5, 0.25, 1.25, 1}));
    EXPECT_EQ(rgba.back().args, (std::vector<double>{1, 1, 1, 1}));
}

TEST(Galaxy, BillboardTiltsTowardsTheFixedCamera) {
    // With the eye in the y-z plane, the tilt shows up as tiltYz, the angle between the eye
    // direction and the y axis. With the eye in the x-y plane it shows up as tiltXy instead.
    // 36.869897645844 is acos(40/50) in degrees, and flipping the sign of x or z leaves both
    // values unchanged.
    struct Case {
        std::vector<float> eye;
        double tiltXy, tiltYz;
    } cases[] = {
        {{0, 50, 40}, 0, std::acos(50 / std::sqrt(4100.0)) * 180 / M_PI}, // about 38.66 degrees
        {{30, 40, 0}, 36.869897645844, 0},
        {{-30, 40, 0}, 36.869897645844, 0},
        {{0, 40, -30}, 0, 36.869897645844},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eye[0] << " " << c.eye[1] << " " << c.eye[2]);
        setCamera(c.eye);
        startEffectTest(0);
        drawBillboard(3);
        auto rotations = gldouble::callsNamed("glRotatef");
        // drawBillboard issues exactly these two turns and no push, so its caller must save the
        // matrix around it.
        ASSERT_EQ(rotations.size(), 2u);
        EXPECT_NEAR(rotations[0].args[0], -c.tiltXy, 1e-4);
        EXPECT_EQ(std::vector<double>(rotations[0].args.begin() + 1, rotations[0].args.end()),
                  (std::vector<double>{1, 0, 1}));
        EXPECT_NEAR(rotations[1].args[0], c.tiltYz, 1e-4);
        EXPECT_EQ(std::vector<double>(rotations[1].args.begin() + 1, rotations[1].args.end()),
                  (std::vector<double>{1, 1, 0}));
        EXPECT_EQ(gldouble::countOf("glPushMatrix"), 0u);
    }
}

TEST(Galaxy, LeavesAdditiveBlendTheCloudTextureAndItsCameraMatrix) {
    setCamera({0, 50, 40});
    startEffectTest(85000);
    // Depth testing and an extra pushed matrix with a translation are set up first, so the test
    // can see what drawGalaxy turns off and replaces.
    glEnable(GL_DEPTH_TEST);
    glPushMatrix();
    glTranslatef(4, 5, 6);
    gldouble::clearCalls();
    drawGalaxy();
    const GlState& s = gldouble::state();
    // Only the colour buffer is cleared, not the depth buffer.
    EXPECT_EQ(gldouble::calls()[0].name, "glClear");
    EXPECT_EQ(gldouble::calls()[0].args[0], GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(gldouble::isEnabled(GL_BLEND));
    EXPECT_EQ(s.blendSrc, GLenum(GL_ONE));
    EXPECT_EQ(s.blendDst, GLenum(GL_ONE));
    EXPECT_TRUE(gldouble::isEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(gldouble::isEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(s.boundTexture, slotTexture(TEX_NUAGESOMBRE));
    EXPECT_EQ(s.texEnvMode, GLenum(GL_REPLACE));
    for (float component : s.color) EXPECT_EQ(component, 1);
    // A depth of 2 matches the caller's own push, so drawGalaxy leaves the stack as deep as it
    // found it.
    EXPECT_EQ(s.modelviewDepth, 2);
    // The caller's translation is replaced by the scene's own camera: the eye maps to (0, 0, -10).
    double angle = 1700;
    double eye[3] = {0, 50 + std::cos(angle), 40 + std::sin(0.2 * angle)};
    // Multiplies the stored column-major modelview (element col · 4 + row, translation at 12 +
    // row) by the eye at angle 1700, which is 85000 / 50.
    for (int row = 0; row < 3; ++row) {
        double v = s.modelview[12 + row];
        for (int col = 0; col < 3; ++col) v += s.modelview[col * 4 + row] * eye[col];
        EXPECT_NEAR(v, row == 2 ? -10 : 0, 1e-9) << row;
    }
}

} // namespace
