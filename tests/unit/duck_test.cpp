// The duck: wobble and spin per call, the transforms and state of each argument mix, and the smoke fountain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "assets/scene_assets.h"
#include "common/random.h"
#include "effects/duck.h"
#include "gldouble/gl_double.h"
#include "random_peek.h"

namespace {

// A fresh log with a duck list that, like the real one, turns texturing on and binds its texture.
void freshLogWithDuckList() {
    // Slot i is named i + 1, so no slot uses texture name 0, and a bound texture can be traced
    // back to its slot.
    for (int i = 0; i < SCENE_TEXTURE_COUNT; ++i) sceneTextures[i] = 1 + i;
    gldouble::reset();
    // The list enables texturing and binds the duck texture. glDisable afterwards leaves texturing
    // off before drawDuck runs. clearCalls then drops these set-up calls from the log but keeps
    // the GL state.
    duckList = glGenLists(1);
    glNewList(duckList, GL_COMPILE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, sceneTextures[TEX_ZORBTXT]);
    glEndList();
    glDisable(GL_TEXTURE_2D);
    gldouble::clearCalls();
}

// Rotation order for each case: first a 90-degree turn about -X. Wobble adds one turn about Y and
// one about Z, spin adds one about Z, and smoke ends with a 90-degree turn about +X.
TEST(Duck, EachArgumentMixDrawsItsTransformsAndLeavesItsState) {
    typedef std::vector<double> Axis;
    const Axis minusX = {-1, 0, 0}, plusX = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
    struct Case {
        bool wobble, smoke, spin;
        std::vector<Axis> rotationAxes;
    };
    const Case cases[] = {
        {false, false, false, {minusX}},
        {true, false, false, {minusX, y, z}},
        {false, false, true, {minusX, z}},
        {false, true, false, {minusX, plusX}},
        {true, true, true, {minusX, y, z, z, plusX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wobble " << c.wobble << " smoke " << c.smoke << " spin " << c.spin);
        freshLogWithDuckList();
        // Blending on and a (1, 2, 3) translation stand for the caller's state. The log is cleared
        // so only drawDuck's calls are checked. Elements 12 and 14 of the matrix are the x and z
        // translation.
        glEnable(GL_BLEND);
        glTranslatef(1, 2, 3);
        gldouble::clearCalls();
        drawDuck(c.wobble, c.smoke, c.spin);
        std::vector<GlCall> rotations = gldouble::callsNamed("glRotatef");
        ASSERT_EQ(rotations.size(), c.rotationAxes.size());
        for (size_t i = 0; i < rotations.size(); ++i)
            EXPECT_EQ(Axis(rotations[i].args.begin() + 1, rotations[i].args.end()), c.rotationAxes[i]) << i;
        EXPECT_EQ(rotations.front().args[0], 90);
        if (c.smoke) {
            EXPECT_EQ(rotations.back().args[0], 90);
        }

        std::vector<std::string> names = gldouble::names();
        const std::vector<std::string> head = {"glPushMatrix", "glEnable", "glDisable", "glTranslatef", "glRotatef"};
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5), head);
        EXPECT_EQ(gldouble::callsNamed("glTranslatef")[0].args, (std::vector<double>{0, 0, -1}));
        EXPECT_EQ(gldouble::countOf("glCallList"), 1u);
        // One glBegin per smoke particle, so 1000 with smoke and none without.
        EXPECT_EQ(gldouble::countOf("glBegin"), c.smoke ? 1000u : 0u);
        EXPECT_EQ(names.back(), "glPopMatrix");

        const GlState& s = gldouble::state();
        EXPECT_EQ(s.texEnvMode, static_cast<GLenum>(GL_REPLACE));
        EXPECT_TRUE(gldouble::isEnabled(GL_TEXTURE_2D));
        // A depth of 1 means drawDuck's push was matched by its pop.
        EXPECT_EQ(s.modelviewDepth, 1);
        EXPECT_EQ(s.modelview[12], 1);
        EXPECT_EQ(s.modelview[14], 3) << "the caller's matrix comes back";
        // Smoke leaves additive blending on, with no depth test and the smoke texture bound.
        // Without smoke, blending is turned off, depth testing is on, and the duck texture stays
        // bound.
        if (c.smoke) {
            EXPECT_TRUE(gldouble::isEnabled(GL_BLEND));
            EXPECT_FALSE(gldouble::isEnabled(GL_DEPTH_TEST));
            EXPECT_EQ(s.blendSrc, static_cast<GLenum>(GL_SRC_ALPHA));
            EXPECT_EQ(s.blendDst, static_cast<GLenum>(GL_ONE));
            EXPECT_EQ(s.boundTexture, sceneTextures[TEX_FUMEE]);
        } else {
            EXPECT_FALSE(gldouble::isEnabled(GL_BLEND));
            EXPECT_TRUE(gldouble::isEnabled(GL_DEPTH_TEST));
            EXPECT_EQ(s.boundTexture, sceneTextures[TEX_ZORBTXT]);
        }
    }
}

TEST(Duck, WobbleAndSpinAdvanceOnlyInCallsThatUseThem) {
    struct Call {
        bool wobble, spin;
        int wobbleCalls, spinCalls; // counts including this call
    };
    // Each row is one drawDuck call in sequence. The counts are cumulative, so a call without
    // wobble leaves the wobble count unchanged.
    const Call calls[] = {
        {true, false, 1, 0}, {false, true, 1, 1}, {true, true, 2, 2},  {false, false, 2, 2},
        {true, false, 3, 2}, {false, true, 3, 3}, {false, true, 3, 4},
    };
    for (const Call& c : calls) {
        freshLogWithDuckList();
        drawDuck(c.wobble, false, c.spin);
        std::vector<GlCall> rotations = gldouble::callsNamed("glRotatef");
        // Starts at 1 to skip the fixed 90-degree turn about -X.
        size_t next = 1;
        if (c.wobble) {
            float phase = 0;
            // The phase is rebuilt in float, adding 0.03 once per wobble call, so its rounding
            // matches the exact-equality checks. After two calls it is 0.03f + 0.03f, and the
            // angles are 20 sin and 20 cos of that.
            for (int i = 0; i < c.wobbleCalls; ++i) phase += 0.03;
            ASSERT_EQ(rotations[next].args,
                      (std::vector<double>{static_cast<float>(20 * std::sin(double(phase))), 0, 1, 0}));
            ASSERT_EQ(rotations[next + 1].args,
                      (std::vector<double>{static_cast<float>(20 * std::cos(double(phase))), 0, 0, 1}));
            next += 2;
        }
        if (c.spin) {
            // The spin angle in degrees equals the number of spin calls so far.
            ASSERT_EQ(rotations[next++].args, (std::vector<double>{double(c.spinCalls), 0, 0, 1}));
        }
        EXPECT_EQ(rotations.size(), next);
    }
}

TEST(Duck, FirstSmokeCallRespawnsAllThousandFromFourValuesEachJustBeforeDrawing) {
    // The next 4000 values the generator gives: four per particle. r[0] sets life, r[1] and r[2]
    // set x and y, and r[3] sets speed.
    std::vector<int> v = upcomingRandoms(4000);
    freshLogWithDuckList();
    uint32_t before = randomDraws();
    drawDuck(true, true, false);
    EXPECT_EQ(randomDraws() - before, 4000u);

    std::vector<GlCall> vertices = gldouble::callsNamed("glVertex3f");
    ASSERT_EQ(vertices.size(), 4000u);
    for (int p = 0; p < 1000; ++p) {
        const int* r = &v[4 * p];
        // For example, r[1] = 1234 gives x = 234 * 0.001 = 0.234. The particle's first corner is
        // then drawn at x 0.134 and z 0.5, and the opposite corner at x 0.334.
        float x = static_cast<float>((r[1] % 1000) * 0.001), y = static_cast<float>((r[2] % 1000) * 0.001);
        ASSERT_EQ(vertices[4 * p].args[0], static_cast<float>(x - 0.1)) << "particle " << p;
        ASSERT_EQ(vertices[4 * p].args[1], static_cast<float>(y - 0.1)) << "particle " << p;
        ASSERT_EQ(vertices[4 * p].args[2], 0.5) << "particle " << p;
        ASSERT_FLOAT_EQ(vertices[4 * p + 2].args[0], static_cast<float>(x + 0.1));
        const Particle& q = smokeParticles[p];
        float life = static_cast<float>((r[0] % 1000) * 0.01);
        // After its one draw, the particle has lost 0.1 of life and moved up by its speed, so z is
        // 0.5 + speed.
        ASSERT_EQ(q.f[PARTICLE_LIFE], static_cast<float>(life - 0.1)) << "particle " << p;
        ASSERT_FLOAT_EQ(q.f[PARTICLE_SPEED], (r[3] % 100) * 0.0001f) << "particle " << p;
        ASSERT_EQ(q.f[PARTICLE_Z], 0.5f + q.f[PARTICLE_SPEED]);
    }

    // The smoke frame sits on the duck's: a quarter turn back, shifted and narrowed in x and y only.
    std::vector<GlCall> scales = gldouble::callsNamed("glScalef");
    // A single scale narrows the smoke frame in x and y only.
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales[0].args, (std::vector<double>{0.05f, 0.05f, 1}));
    EXPECT_EQ(gldouble::callsNamed("glTranslatef")[1].args, (std::vector<double>{-0.075f, -0.25f, 0}));
}

// Life starts at most 999 * 0.01 = 9.99 and drops 0.1 per smoke call. Within 120 calls every
// particle is spent at least once, so the respawn path is checked for all of them.
TEST(Duck, SpentParticlesTakeFourValuesOthersNoneAndSmokeOffTouchesNothing) {
    freshLogWithDuckList();
    drawDuck(true, true, false);
    // A particle respawned with life 0 is drawn once, goes below zero and respawns on the next call.
    smokeParticles[3].f[PARTICLE_LIFE] = 0;
    // A life of 0.05 falls to -0.05 on call 0, so particle 4 is spent at call 1.
    smokeParticles[4].f[PARTICLE_LIFE] = 0.05f;
    for (int call = 0; call < 120; ++call) {
        Particle before[SMOKE_PARTICLES];
        std::memcpy(before, smokeParticles, sizeof before);
        uint32_t draws = randomDraws();

        freshLogWithDuckList();
        // A call without smoke, whether spin is on or off, must leave the particles and the random
        // generator untouched and draw no primitives.
        drawDuck(false, false, call % 2 == 1);
        ASSERT_EQ(std::memcmp(before, smokeParticles, sizeof before), 0) << "smoke off, call " << call;
        ASSERT_EQ(randomDraws(), draws);
        ASSERT_EQ(gldouble::countOf("glBegin"), 0u);

        drawDuck(true, true, false);
        uint32_t spent = 0;
        for (const Particle& p : before) spent += p.f[PARTICLE_LIFE] <= 0;
        // Only spent particles (life at or below 0 before the call) draw four random values each.
        ASSERT_EQ(randomDraws() - draws, 4 * spent) << "call " << call;
        // Particle 3 respawns at once; particle 4 still had life, so it goes one call later.
        if (call < 2) {
            const Particle& fresh = smokeParticles[call == 0 ? 3 : 4];
            EXPECT_EQ(fresh.f[PARTICLE_Z], 0.5f + fresh.f[PARTICLE_SPEED]) << "call " << call;
        }
        for (int p = 0; p < SMOKE_PARTICLES; ++p) {
            if (before[p].f[PARTICLE_LIFE] <= 0) continue;
            // A live particle moves z by its speed. Its life drops by 0.1, computed in double and
            // then rounded to float.
            ASSERT_EQ(smokeParticles[p].f[PARTICLE_Z], before[p].f[PARTICLE_Z] + before[p].f[PARTICLE_SPEED]);
            ASSERT_EQ(smokeParticles[p].f[PARTICLE_LIFE], static_cast<float>(before[p].f[PARTICLE_LIFE] - 0.1));
        }
    }
}

} // namespace
