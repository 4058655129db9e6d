// Star rain: 5000 first random values in their order, per-frame motion, respawn rules and the state left.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/scene_assets.h"
#include "common/random.h"
#include "effects/star_rain.h"
#include "gldouble/gl_double.h"
#include "random_peek.h"

namespace {

// Lower-left corner (x, y) and z of every sprite the last call drew, in particle order.
struct Sprite {
    double x, y, z;
};
// Walks the whole GL call log in order. Each glBindTexture decides whether the calls after it
// belong to the rain: only while the TEX_SPOTBLANC slot is bound. Inside that stretch, every
// glTexCoord2f(0, 0) marks a sprite's lower-left corner, and the call right after it is read as
// that corner's vertex. Sky vertices drawn under another texture are never collected.
std::vector<Sprite> drawnSprites() {
    std::vector<Sprite> sprites;
    const std::vector<GlCall>& log = gldouble::calls();
    bool inRain = false;
    for (size_t i = 0; i < log.size(); ++i) {
        // Any later bind, such as the sky's, ends the rain stretch. A rebind to the same slot
        // starts it again.
        if (log[i].name == "glBindTexture") inRain = log[i].args[1] == sceneTextures[TEX_SPOTBLANC];
        if (inRain && log[i].name == "glTexCoord2f" && log[i].args == std::vector<double>{0, 0})
            sprites.push_back({log[i + 1].args[0], log[i + 1].args[1], log[i + 1].args[2]});
    }
    return sprites;
}

// Turns two random values into a signed coordinate in steps of 0.001, with an odd sign value
// giving a negative result. Example: value 12345, sign 7, range 5000 gives 12345 % 5000 = 2345, so
// 2.345, negated to -2.345.
float signedValue(int value, int sign, int range) {
    float v = (value % range) * 0.001f;
    return sign % 2 ? -v : v;
}

// Gives every texture slot a distinct non-zero name (1, 2, ...), so the bind checks can tell slots
// apart and no slot looks unbound.
void nameSlots() {
    for (int i = 0; i < SCENE_TEXTURE_COUNT; ++i) sceneTextures[i] = 1 + i;
}

TEST(StarRain, FirstCallPlacesEveryParticleFromFiveValuesInOrderAndDrawsThemThere) {
    nameSlots();
    // Expects the first call to take these 5000 values five per particle, in particle order.
    std::vector<int> v = upcomingRandoms(5000);
    gldouble::reset();
    drawStarRain();
    std::vector<Sprite> sprites = drawnSprites();
    ASSERT_EQ(sprites.size(), 1000u);
    uint32_t respawned = 0;
    for (int p = 0; p < 1000; ++p) {
        const int* r = &v[5 * p];
        // Values 0 and 1 give x in (-5, 5), and values 2 and 3 give y in (-3, 3).
        float x = signedValue(r[0], r[1], 5000), y = signedValue(r[2], r[3], 3000);
        // Value 4 gives a starting z from 0 down to -9.999.
        float z = (r[4] % 10000) * -0.001f;
        // The corner is the centre minus half the 0.1 sprite size. It is computed in double and
        // narrowed to float, as the expected values are.
        ASSERT_FLOAT_EQ(sprites[p].x, static_cast<float>(x - 0.05)) << "particle " << p;
        ASSERT_FLOAT_EQ(sprites[p].y, static_cast<float>(y - 0.05)) << "particle " << p;
        // Compared exactly: the sprite is drawn at the starting z, before this frame's 0.03 step.
        ASSERT_EQ(sprites[p].z, z) << "particle " << p;
        // Only a z above -0.03 passes the viewer in this first frame. For example, -0.02 + 0.03 >
        // 0. Each one that passes costs four more values.
        respawned += z + 0.03f > 0;
    }
    EXPECT_EQ(randomDraws(), 5000 + 4 * respawned);
}

// Takes values before the first call until some particle's z remainder is 0, so it starts at -0.0.
TEST(StarRain, AParticleStartingAtMinusZeroIsRespawnedInTheFirstFrame) {
    nameSlots();
    int target = -1;
    // Peeks at the next 5000 values, and if no particle would start with a z remainder of 0,
    // consumes one value and looks again. Gives up after 2000 shifts.
    for (int skip = 0; target < 0; ++skip) {
        std::vector<int> v = upcomingRandoms(5000);
        for (int p = 0; p < 1000 && target < 0; ++p)
            if (v[5 * p + 4] % 10000 == 0) target = p;
        if (target < 0) nextRandom();
        ASSERT_LT(skip, 2000) << "no starting point found";
    }
    uint32_t start = randomDraws();
    // 200 extra values leave room for up to 50 respawns of four values each in the first frame.
    std::vector<int> v = upcomingRandoms(5200);
    // Everything within 0.03 of the viewer passes it in this frame; earlier indices respawn first.
    int passed = 0, passedBefore = 0;
    for (int p = 0; p < 1000; ++p)
        if ((v[5 * p + 4] % 10000) * -0.001f + 0.03f > 0) {
            passedBefore += p < target;
            ++passed;
        }

    gldouble::reset();
    drawStarRain();
    std::vector<Sprite> first = drawnSprites();
    // -0.0 compares equal to 0; only signbit tells it apart.
    EXPECT_EQ(first[target].z, 0);
    EXPECT_TRUE(std::signbit(first[target].z)) << "drawn at -0.0";
    EXPECT_EQ(randomDraws() - start, 5000u + 4 * passed);

    gldouble::reset();
    drawStarRain();
    std::vector<Sprite> second = drawnSprites();
    // Example: if two earlier particles passed, the target's four values start at index 5000 + 8.
    const int* r = &v[5000 + 4 * passedBefore];
    // A respawned particle restarts at z = -10, with new x and y from its four values.
    EXPECT_EQ(second[target].z, -10);
    EXPECT_FLOAT_EQ(second[target].x, static_cast<float>(signedValue(r[0], r[1], 5000) - 0.05));
    EXPECT_FLOAT_EQ(second[target].y, static_cast<float>(signedValue(r[2], r[3], 3000) - 0.05));
}

TEST(StarRain, AParticleAtExactlyZeroWaitsOneFrameBeforeItsRespawn) {
    nameSlots();
    // The first call fills rainParticles; the values are then overwritten by hand.
    drawStarRain();
    // At -5 no particle can pass this frame, so only particles 7 and 8 matter.
    for (Particle& p : rainParticles) p.f[PARTICLE_Z] = -5;
    // -0.03 + 0.03 lands on exactly 0, which is not above 0, so particle 7 stays at 0 without a
    // respawn.
    rainParticles[7].f[PARTICLE_Z] = -0.03f;
    // -0.02 + 0.03 is above 0, so particle 8 respawns at once.
    rainParticles[8].f[PARTICLE_Z] = -0.02f;

    uint32_t before = randomDraws();
    drawStarRain();
    EXPECT_EQ(rainParticles[7].f[PARTICLE_Z], 0);
    EXPECT_EQ(rainParticles[8].f[PARTICLE_Z], -10) << "passed the viewer";
    // Only particle 8 respawned, taking four values.
    EXPECT_EQ(randomDraws() - before, 4u);

    before = randomDraws();
    gldouble::reset();
    drawStarRain();
    // Particle 7 is still drawn at 0, then steps to 0.03 and respawns with speed 0.03.
    EXPECT_EQ(drawnSprites()[7].z, 0);
    EXPECT_EQ(rainParticles[7].f[PARTICLE_Z], -10);
    EXPECT_EQ(rainParticles[7].f[PARTICLE_SPEED], 0.03f);
    EXPECT_EQ(randomDraws() - before, 4u);
}

TEST(StarRain, DrawsOneSpriteBatchThenTheSkyAndLeavesAdditiveState) {
    nameSlots();
    gldouble::reset();
    // Depth test on and a translation beforehand show what the effect turns off and what its
    // push/pop keeps.
    glEnable(GL_DEPTH_TEST);
    glTranslatef(0, 0, -1);
    // Keeps that state but empties the log, so the names below hold only the effect's calls.
    gldouble::clearCalls();
    drawStarRain();

    std::vector<std::string> names = gldouble::names();
    const std::vector<std::string> head = {"glPushMatrix", "glEnable",    "glBindTexture", "glDisable",
                                           "glEnable",     "glBlendFunc", "glBegin"};
    ASSERT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7), head);
    EXPECT_EQ(gldouble::countOf("glBegin"), 2u) << "all sprites in one quad batch, then the sky";
    // 1000 sprites × 4 corners, plus 4 for the sky quad.
    EXPECT_EQ(gldouble::countOf("glVertex3f"), 4004u);
    const std::vector<std::string> tail = {"glEnd", "glEnable", "glBindTexture", "glBegin"};
    // Each sprite adds a texture coordinate and a vertex per corner, 8 calls. So after the 7 head
    // calls and 8000 sprite calls, the batch ends and the sky setup begins.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 7 + 8000, names.begin() + 7 + 8004), tail);
    std::vector<GlCall> vertices = gldouble::callsNamed("glVertex3f");
    EXPECT_EQ(vertices.back().args, (std::vector<double>{-12, 12, -20}));
    EXPECT_EQ(names.back(), "glPopMatrix");

    // Each sprite is a 0.1 square facing the viewer.
    EXPECT_FLOAT_EQ(vertices[2].args[0] - vertices[0].args[0], 0.1f);
    EXPECT_FLOAT_EQ(vertices[2].args[1] - vertices[0].args[1], 0.1f);
    EXPECT_EQ(vertices[1].args[2], vertices[0].args[2]);

    const GlState& s = gldouble::state();
    EXPECT_TRUE(gldouble::isEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(gldouble::isEnabled(GL_BLEND));
    EXPECT_FALSE(gldouble::isEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(s.blendSrc, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(s.blendDst, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(s.boundTexture, sceneTextures[TEX_SKY]);
    // Depth 1 and z = -1 show the push and pop balanced, with the earlier translation intact.
    EXPECT_EQ(s.modelviewDepth, 1);
    EXPECT_EQ(s.modelview[14], -1);
    EXPECT_EQ(gldouble::countOf("glTexEnvf") + gldouble::countOf("glColor4f"), 0u);
}

TEST(StarRain, EveryParticleMoves003PerCallAndOnlyPassedOnesTakeValues) {
    nameSlots();
    drawStarRain();
    for (int frame = 0; frame < 40; ++frame) {
        Particle before[RAIN_PARTICLES];
        // Snapshot of every particle before the frame, to compare field by field.
        std::copy(rainParticles, rainParticles + RAIN_PARTICLES, before);
        uint32_t draws = randomDraws();
        drawStarRain();
        uint32_t passed = 0;
        for (int p = 0; p < RAIN_PARTICLES; ++p) {
            float moved = before[p].f[PARTICLE_Z] + 0.03f;
            if (moved > 0) {
                ++passed;
                ASSERT_EQ(rainParticles[p].f[PARTICLE_Z], -10);
            } else {
                ASSERT_EQ(rainParticles[p].f[PARTICLE_Z], moved);
                // A particle that did not pass keeps its x.
                ASSERT_EQ(rainParticles[p].f[PARTICLE_X], before[p].f[PARTICLE_X]);
            }
            // These slots of f stay 0 on every particle, whether respawned or not.
            for (int k : {0, 1, 5, 6, 7, 9, 10, 11, 12}) ASSERT_EQ(rainParticles[p].f[k], 0);
        }
        // Random values are taken only for respawns, four each.
        ASSERT_EQ(randomDraws() - draws, 4 * passed) << "frame " << frame;
    }
}

} // namespace
