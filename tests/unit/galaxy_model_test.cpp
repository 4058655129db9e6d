// The galaxy model: the first values of the shared sequence, the spiral layout and its extents.
#include <gtest/gtest.h>

#include <cmath>

#include "common/random.h"
#include "effects/galaxy_model.h"

namespace {

// The shared sequence computed here on its own, to see which value fed which record.
std::vector<int> firstValues(int n) {
    std::vector<int> values;
    uint32_t state = 1;
    for (int i = 0; i < n; ++i) {
        state = state * 214013u + 2531011u;
        values.push_back(static_cast<int>(state >> 16 & 0x7FFF));
    }
    return values;
}

// Distance from the y axis in the x-z plane; y is ignored, so the height a scattered record got
// does not change its radius.
double radius(const GalaxyStar& s) { return std::hypot(s.x, s.z); }

} // namespace

TEST(GalaxyModel, TakesTheFirstValuesInPopulationOrder) {
    // resetRandom comes before buildGalaxy so the draws line up with firstValues starting from
    // state 1.
    resetRandom();
    buildGalaxy();
    // 4200 = 200 one-value records for population 1, then 200 four-value records from value 200,
    // then 800 four-value records from value 1000 (200 + 800 + 3200).
    EXPECT_EQ(randomDraws(), 4200u);
    const std::vector<int> v = firstValues(4200);
    // Value 41 gives red 41/256, and arm 0 of population 1 has no random angle, so the first
    // record sits at radius 1.6 and angle 2.5 radians.
    EXPECT_FLOAT_EQ(galaxyPop1[0].red, 41 / 256.0f);
    EXPECT_FLOAT_EQ(galaxyPop1[0].x, static_cast<float>(1.6 * std::cos(2.5)));
    EXPECT_FLOAT_EQ(galaxyPop1[0].z, static_cast<float>(1.6 * std::sin(2.5)));
    for (int i = 0; i < GALAXY_POP1_COUNT; ++i) {
        const GalaxyStar& s = galaxyPop1[i];
        // Population 1 is grey and flat: its one value, taken mod 256 and divided by 256, sets all
        // three channels, y is 0 and the spin rate is 0.
        ASSERT_FLOAT_EQ(s.red, (v[i] % 256) / 256.0f) << i;
        ASSERT_EQ(s.green, s.red);
        ASSERT_EQ(s.blue, s.red);
        ASSERT_EQ(s.y, 0);
        ASSERT_EQ(s.spinRate, 0);
    }
    const struct {
        const GalaxyStar* stars;
        int count, firstValue, heightSpread;
        float redGreenLift, blueLift;
    } scattered[] = {{galaxyPop2, GALAXY_POP2_COUNT, 200, 60, 0.2f, 0.5f},
                     {galaxyPop3, GALAXY_POP3_COUNT, 1000, 40, 0.5f, 0.2f}};
    for (const auto& pop : scattered) {
        for (int i = 0; i < pop.count; ++i) {
            const GalaxyStar& s = pop.stars[i];
            // r points at the record's four values: r[0] feeds the angle (see the next test), r[1]
            // the height, r[2] the colour and r[3] the spin rate.
            const int* r = &v[pop.firstValue + 4 * i];
            float c = (r[2] % 256) / 256.0f;
            // Height is r[1] mod spread minus 20: -20..39 for population 2, -20..19 for population
            // 3.
            ASSERT_EQ(s.y, r[1] % pop.heightSpread - 20) << pop.firstValue << " record " << i;
            ASSERT_FLOAT_EQ(s.red, c + pop.redGreenLift);
            ASSERT_FLOAT_EQ(s.green, c + pop.redGreenLift);
            ASSERT_FLOAT_EQ(s.blue, c + pop.blueLift);
            // Spin rate runs from 0.1 to 1.09 in steps of 0.01; it is compared with a tolerance
            // because the record holds a float.
            ASSERT_NEAR(s.spinRate, (r[3] % 100) * 0.01 + 0.1, 1e-6);
        }
    }
}

// The first record of each arm lies at radius S and angle D + phi, phi being the arm's quarter turn
// plus the record's random offset in degrees.
TEST(GalaxyModel, FirstRecordOfEveryArmSitsAtTheSpiralStart) {
    resetRandom();
    buildGalaxy();
    const std::vector<int> v = firstValues(4200);
    const struct {
        const GalaxyStar* stars;
        int perArm;
        double scale, turn;
        int firstValue, valuesPerRecord, angleSpread;
    } pops[] = {{galaxyPop1, 50, 1.6, 2.5, 0, 1, 0},
                {galaxyPop2, 50, 2.5, 2.3, 200, 4, 180},
                {galaxyPop3, 200, 1.5, 2.2, 1000, 4, 360}};
    for (const auto& pop : pops) {
        for (int arm = 0; arm < 4; ++arm) {
            SCOPED_TRACE(testing::Message() << "population from value " << pop.firstValue << ", arm " << arm);
            // Each arm holds perArm consecutive records, so arm 2 of population 3 starts at record
            // 400.
            int record = arm * pop.perArm;
            double degrees = arm * 90.0;
            // Population 1 draws no angle value, and skipping it also avoids a modulo by zero.
            // Example: arm 1 of population 2 is record 50, whose angle value is v[200 + 50 · 4] =
            // v[400], giving 90 + v[400] % 180 degrees.
            if (pop.angleSpread) degrees += v[pop.firstValue + record * pop.valuesPerRecord] % pop.angleSpread;
            // turn is already in radians; only the degrees part is converted.
            double angle = pop.turn + degrees * M_PI / 180;
            EXPECT_NEAR(pop.stars[record].x, pop.scale * std::cos(angle), 1e-5);
            EXPECT_NEAR(pop.stars[record].z, pop.scale * std::sin(angle), 1e-5);
        }
    }
}

TEST(GalaxyModel, RadiiGrowAsPublished) {
    resetRandom();
    buildGalaxy();
    const struct {
        const GalaxyStar* stars;
        int perArm, step;
        double radius, tolerance;
    } cases[] = {
        {galaxyPop1, 50, 1, 3.47, 0.005},  {galaxyPop1, 50, 2, 5.12, 0.005},  {galaxyPop1, 50, 49, 51.5, 0.05},
        {galaxyPop2, 50, 0, 2.5, 1e-5},    {galaxyPop2, 50, 1, 49.7, 0.05},   {galaxyPop2, 50, 49, 1.6e6, 0.05e6},
        {galaxyPop3, 200, 1, 2.90, 0.005}, {galaxyPop3, 200, 2, 4.04, 0.005}, {galaxyPop3, 200, 199, 72.4, 0.05},
    };
    // Each case checks the same step on all four arms, which must share one radius. The tolerances
    // grow with the radius, up to 0.05e6 for population 2's last step at about 1.6 million.
    for (const auto& c : cases)
        for (int arm = 0; arm < 4; ++arm)
            EXPECT_NEAR(radius(c.stars[arm * c.perArm + c.step]), c.radius, c.tolerance)
                << "step " << c.step << " of " << c.perArm << ", arm " << arm;
    // Only the first four records of each arm of population 2 lie within 1000 units of the centre.
    for (int arm = 0; arm < 4; ++arm)
        for (int step = 0; step < 50; ++step)
            EXPECT_EQ(radius(galaxyPop2[arm * 50 + step]) < 1000, step < 4) << "arm " << arm << " step " << step;
}

TEST(GalaxyModel, SetsTheSceneCamera) {
    resetRandom();
    buildGalaxy();
    // Eye (0, 50, 40), looking at the origin with up along +y; setCamera in the scene tests writes
    // the same values by hand.
    EXPECT_EQ(std::vector<float>(galaxyEye, galaxyEye + 3), (std::vector<float>{0, 50, 40}));
    EXPECT_EQ(std::vector<float>(galaxyTarget, galaxyTarget + 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(std::vector<float>(galaxyUp, galaxyUp + 3), (std::vector<float>{0, 10, 0}));
}
