// Galaxy model: star records and camera vectors, filled once at start-up.
#include "effects/galaxy_model.h"

#include <cmath>

#include "common/random.h"

GalaxyStar galaxyPop1[GALAXY_POP1_COUNT];
GalaxyStar galaxyPop2[GALAXY_POP2_COUNT];
GalaxyStar galaxyPop3[GALAXY_POP3_COUNT];
float galaxyEye[3];
float galaxyTarget[3];
float galaxyUp[3];

static const double DEGREES_TO_RADIANS = 3.1415926535898 / 180;

// One population's spiral: scale, growth of the radius with the spiral parameter, and its turn per step.
struct Spiral {
    int perArm;
    double scale, growth, turn;
};

// Radius before the step, then the angle after it: the turn per step shrinks as the radius grows.
static void spiralStep(const Spiral& spiral, int step, float& t, double& u, double& v) {
    double r = spiral.scale * std::exp(spiral.growth * t);
    t = static_cast<float>(t + spiral.turn / (step + 1));
    u = r * std::cos(t);
    v = r * std::sin(t);
}

static void placeStar(GalaxyStar& star, double u, double v, double phiDegrees) {
    double phi = phiDegrees * DEGREES_TO_RADIANS;
    star.x = static_cast<float>(u * std::cos(phi) - v * std::sin(phi));
    star.z = static_cast<float>(u * std::sin(phi) + v * std::cos(phi));
}

// Stars scattered around their arm's angle and above and below the plane, tinted and spinning at their own rate.
struct Scatter {
    int angleSpread, heightSpread;
    float redGreenLift, blueLift;
};

// Without a scatter: grey stars on four clean arms a quarter turn apart, flat and still.
static void buildArms(GalaxyStar* stars, const Spiral& spiral, const Scatter* scatter) {
    for (int arm = 0; arm < 4; ++arm) {
        float t = 0;
        for (int step = 0; step < spiral.perArm; ++step) {
            double u, v;
            spiralStep(spiral, step, t, u, v);
            GalaxyStar& star = stars[arm * spiral.perArm + step];
            if (!scatter) {
                placeStar(star, u, v, arm * 90.0);
                star.red = star.green = star.blue = (nextRandom() % 256) / 256.0f;
                continue;
            }
            placeStar(star, u, v, arm * 90.0 + nextRandom() % scatter->angleSpread);
            star.y = static_cast<float>(nextRandom() % scatter->heightSpread - 20);
            float c = (nextRandom() % 256) / 256.0f;
            star.red = star.green = c + scatter->redGreenLift;
            star.blue = c + scatter->blueLift;
            star.spinRate = (nextRandom() % 100) * 0.01f + 0.1f;
        }
    }
}

void buildGalaxy() {
    const float eye[3] = {0, 50, 40}, target[3] = {0, 0, 0}, up[3] = {0, 10, 0};
    for (int i = 0; i < 3; ++i) {
        galaxyEye[i] = eye[i];
        galaxyTarget[i] = target[i];
        galaxyUp[i] = up[i];
    }
    const Scatter pop2Scatter = {180, 60, 0.2f, 0.5f}, pop3Scatter = {360, 40, 0.5f, 0.2f};
    buildArms(galaxyPop1, {GALAXY_POP1_COUNT / 4, 1.6, 0.31, 2.5}, nullptr);
    buildArms(galaxyPop2, {GALAXY_POP2_COUNT / 4, 2.5, 1.3, 2.3}, &pop2Scatter);
    buildArms(galaxyPop3, {GALAXY_POP3_COUNT / 4, 1.5, 0.3, 2.2}, &pop3Scatter);
}
