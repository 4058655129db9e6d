// The schedule on a virtual clock: window bounds, the strobe, the planet approach and the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/demo.h"
#include "assets/scene_assets.h"
#include "gldouble/gl_double.h"
#include "platform/clock.h"
#include "timeline/timeline.h"

namespace {

void frameAt(uint32_t start, uint32_t ms) {
    setVirtualTick(start + ms);
    renderFrame();
}

// The duck card is the one half turn about the view axis; the scenes' own rotations are other turns.
size_t cardTurns() {
    size_t turns = 0;
    for (const GlCall& c : gldouble::callsNamed("glRotatef")) turns += c.args == std::vector<double>{-180, 0, 0, 1};
    return turns;
}

struct Bound {
    uint32_t ms;
    int window;
};

const Bound bounds[] = {
    {0, 1},       {19499, 1},   {19500, 2},   {50499, 2},   {50500, 3},   {50549, 3},   {50550, 4},  {50600, 5},
    {50650, 6},   {50699, 6},   {50700, 7},   {84999, 7},   {85000, 8},   {104999, 8},  {105000, 9}, {119999, 9},
    {120000, 10}, {134999, 10}, {135000, 11}, {154999, 11}, {155000, 12}, {169999, 12}, {170000, 0}, {4000000000u, 0},
};

class ScheduleBounds : public ::testing::TestWithParam<uint32_t> {};

} // namespace

// The second start puts time zero five seconds before the 32-bit tick counter wraps.
TEST_P(ScheduleBounds, EveryBoundBelongsToTheLaterWindow) {
    uint32_t start = GetParam();
    useVirtualClock(start);
    demoStartTick = start;
    for (const Bound& b : bounds) {
        doneFlag = false;
        frameAt(start, b.ms);
        EXPECT_EQ(lastDrawnWindow(), b.window) << "at " << b.ms << " ms";
        EXPECT_EQ(doneFlag, b.window == 0) << "at " << b.ms << " ms";
    }
}
INSTANTIATE_TEST_SUITE_P(Clock, ScheduleBounds, ::testing::Values(0u, 0u - 5000u));

// Reports and the benchmark name frames by scene: each scene is whole windows, the strobe's four as one.
TEST(Schedule, NamedScenesFollowTheWindows) {
    const int sceneOfWindow[SCHEDULE_WINDOWS + 1] = {-1, 0, 1, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8};
    for (const Bound& b : bounds) EXPECT_EQ(sceneAt(b.ms), sceneOfWindow[b.window]) << "at " << b.ms << " ms";
    for (int i = 1; i < SCENE_COUNT; ++i) EXPECT_EQ(sceneSpans[i].from, sceneSpans[i - 1].to) << sceneSpans[i].name;
    EXPECT_EQ(sceneSpans[0].from, 0u);
}

TEST(Schedule, StrobeClearsTwiceAndItsLastColourStaysForTheRestOfTheRun) {
    gldouble::reset();
    useVirtualClock(1000);
    demoStartTick = 1000;
    frameAt(1000, 30000);
    EXPECT_EQ(gldouble::state().clearColor[0], 0.0f);

    struct Step {
        uint32_t ms;
        float colour;
    };
    for (Step s : {Step{50520, 1}, Step{50570, 0}, Step{50620, 1}}) {
        gldouble::clearCalls();
        frameAt(1000, s.ms);
        std::vector<std::string> expected = {"glClear", "glLoadIdentity", "glClearColor", "glClear"};
        EXPECT_EQ(gldouble::names(), expected) << s.ms;
        EXPECT_EQ(gldouble::state().clearColor[0], s.colour) << s.ms;
        EXPECT_EQ(gldouble::state().clearColor[3], s.colour) << s.ms;
    }
    // Frames 50650..50699 were missed: the last strobe frame drawn was white, so later frames clear white.
    frameAt(1000, 60000);
    frameAt(1000, 140000);
    EXPECT_EQ(gldouble::state().clearColor[1], 1.0f);
    // Only a story frame brings black back.
    frameAt(1000, 20000);
    EXPECT_EQ(gldouble::state().clearColor[1], 0.0f);
}

TEST(Schedule, PlanetApproachTakes851FramesAndTheCardWaitsFor110Seconds) {
    gldouble::reset();
    useVirtualClock(0);
    demoStartTick = 0;
    int frames = 0;
    while (approachDepth < -30.0f && frames < 2000) {
        frameAt(0, 105000);
        gldouble::clearCalls(); // the log of 851 frames of planets and smoke would only slow the test
        ++frames;
    }
    EXPECT_EQ(frames, 851);
    EXPECT_NEAR(approachDepth, -29.802f, 0.0005f) << "850 steps of 0.2 in single precision just miss -30";

    const float arrived = approachDepth;
    gldouble::clearCalls();
    frameAt(0, 109999);
    EXPECT_EQ(cardTurns(), 0u) << "still planets one millisecond before 110 s";
    EXPECT_EQ(gldouble::countOf("gluSphere"), 6u) << "still planets one millisecond before 110 s";
    EXPECT_EQ(approachDepth, arrived) << "the depth no longer moves";

    sceneTextures[TEX_CANARD5] = 77;
    gldouble::clearCalls();
    frameAt(0, 110000);
    std::vector<std::string> card = {"glClear",      "glLoadIdentity", "glRotatef",    "glTranslatef", "glBindTexture",
                                     "glBegin",      "glTexCoord2f",   "glVertex3f",   "glTexCoord2f", "glVertex3f",
                                     "glTexCoord2f", "glVertex3f",     "glTexCoord2f", "glVertex3f",   "glEnd"};
    EXPECT_EQ(gldouble::names(), card);
    EXPECT_EQ(gldouble::calls()[2].args, (std::vector<double>{-180, 0, 0, 1}));
    EXPECT_EQ(gldouble::calls()[3].args, (std::vector<double>{0, 0, -2}));
    EXPECT_EQ(gldouble::state().boundTexture, 77u);
}

TEST(Schedule, ApproachUnfinishedAt110SecondsKeepsApproachingPastIt) {
    gldouble::reset();
    useVirtualClock(0);
    demoStartTick = 0;
    for (int i = 0; i < 100; ++i) frameAt(0, 105000 + i * 50);
    gldouble::clearCalls();
    frameAt(0, 115000);
    EXPECT_EQ(cardTurns(), 0u);
    EXPECT_EQ(gldouble::countOf("gluSphere"), 6u);
    EXPECT_LT(approachDepth, -30.0f);
}

TEST(Schedule, TheSkyTakesTheColourAndTextureModeOfTheTextBeforeIt) {
    gldouble::reset();
    useVirtualClock(0);
    demoStartTick = 0;
    sceneTextures[TEX_SKY] = 9;
    glColor4f(0, 1, 0, 1);
    gldouble::clearCalls();
    frameAt(0, 140000);
    EXPECT_EQ(gldouble::callsNamed("glBindTexture").at(0).args[1], 9);
    EXPECT_EQ(gldouble::callsNamed("glVertex3f").at(0).args, (std::vector<double>{-12, -12, -20}));
    // Up to the duck drawn over it, the sky sets the depth test but neither colour nor texture mode.
    std::vector<std::string> sky;
    for (const std::string& name : gldouble::names()) {
        if (name == "glPushMatrix") break;
        sky.push_back(name);
    }
    EXPECT_EQ(std::count(sky.begin(), sky.end(), "glEnable"), 2);
    EXPECT_EQ(gldouble::calls()[3].args, std::vector<double>{GL_DEPTH_TEST});
    EXPECT_EQ(std::count(sky.begin(), sky.end(), "glColor4f"), 0);
    EXPECT_EQ(std::count(sky.begin(), sky.end(), "glTexEnvf"), 0);
}

TEST(Schedule, TheEndFrameIsOnlyClearedAndEndsTheRun) {
    gldouble::reset();
    useVirtualClock(0);
    demoStartTick = 0;
    doneFlag = false;
    frameAt(0, 170000);
    std::vector<std::string> expected = {"glClear", "glLoadIdentity"};
    EXPECT_EQ(gldouble::names(), expected);
    EXPECT_TRUE(doneFlag);
}
