// The text and first-scene routines in the schedule: which run in each window, in what order, and the
// order in which the star rain and the smoke take their random values frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "assets/scene_assets.h"
#include "common/random.h"
#include "effects/duck.h"
#include "glyph_log.h"
#include "platform/clock.h"
#include "random_peek.h"
#include "timeline/timeline.h"

namespace {

const uint32_t startTick = 5000;

// The log is cleared before each frame, so drawEvents sees only that frame's calls.
void frameAt(uint32_t elapsed) {
    setVirtualTick(startTick + elapsed);
    gldouble::clearCalls();
    renderFrame();
}

// Distinct texture names let drawEvents tell each slot from the others; setting demoStartTick to
// startTick makes the argument of frameAt the elapsed time in milliseconds.
void startClock() {
    nameTexturesDistinctly();
    gldouble::reset();
    useVirtualClock(startTick);
    demoStartTick = startTick;
}

// What the frame drew, as the textures it bound and the duck list it called, repeats collapsed.
std::vector<std::string> drawEvents() {
    // The map is keyed by texture name, so it needs every listed slot to have its own name; ET2
    // and IMG2 both count as "picture".
    const std::map<GLuint, std::string> slots = {
        {sceneTextures[TEX_KWARN], "card"},       {sceneTextures[TEX_SPOTBLANC], "rain"},
        {sceneTextures[TEX_SKY], "sky"},          {sceneTextures[TEX_FUMEE], "smoke"},
        {sceneTextures[TEX_ET2], "picture"},      {sceneTextures[TEX_IMG2], "picture"},
        {sceneTextures[TEX_CANARD5], "duck card"}};
    std::vector<std::string> events;
    for (const GlCall& c : gldouble::calls()) {
        std::string event;
        if (c.name == "glCallList") event = "duck";
        if (c.name == "glBindTexture") {
            GLuint name = static_cast<GLuint>(c.args[1]);
            // Any name at or above the first glyph's name counts as text, which assumes the glyph
            // names come after the scene slot names.
            event = name >= fontTextures[0] ? "text" : slots.count(name) ? slots.at(name) : "other";
        }
        // Repeats in a row are collapsed, so a string of glyph binds counts as one "text" event.
        if (!event.empty() && (events.empty() || events.back() != event)) events.push_back(event);
    }
    return events;
}

// Other scenes' routines may draw between these; the ones here must come in this order, the duck and
// the text exactly as often as listed.
void expectDrawnInOrder(const std::vector<std::string>& expected, uint32_t elapsed) {
    std::vector<std::string> events = drawEvents();
    size_t next = 0;
    // This is a greedy subsequence match: events that are not in the expected list are skipped,
    // but the expected ones must appear in their order.
    for (const std::string& e : events)
        if (next < expected.size() && e == expected[next]) ++next;
    EXPECT_EQ(next, expected.size()) << "at " << elapsed << " ms: " << testing::PrintToString(events);
    // The duck and the text must appear exactly as often as listed; an empty list therefore
    // demands that neither is drawn.
    for (const char* once : {"duck", "text"})
        EXPECT_EQ(std::count(events.begin(), events.end(), once), std::count(expected.begin(), expected.end(), once))
            << once << " at " << elapsed << " ms";
}

TEST(SceneCalls, EachWindowDrawsItsRoutinesInOrder) {
    struct Window {
        uint32_t elapsed;
        std::vector<std::string> events;
        std::string textStart;
    };
    const Window windows[] = {
        {1000, {"card"}, ""},
        {30000, {"rain", "sky", "duck", "smoke", "text", "picture"}, "once upon a time"},
        {50520, {}, ""},
        {60000, {"duck", "smoke", "text", "picture"}, "sudenly, caught"},
        {90000, {}, ""},
        {106000, {"duck", "smoke"}, ""},
        {125000, {"text"}, "code"},
        {140000, {"sky", "duck", "text"}, "      thanx to"},
        {160000, {"text"}, "the end"},
    };
    startClock();
    for (const Window& w : windows) {
        frameAt(w.elapsed);
        expectDrawnInOrder(w.events, w.elapsed);
        // An empty textStart compares an empty prefix, so in those windows any text passes this
        // check.
        EXPECT_EQ(drawnText().substr(0, w.textStart.size()), w.textStart) << "at " << w.elapsed;
        // Every frame must leave the modelview stack at depth 1, with each push matched by a pop.
        EXPECT_EQ(gldouble::state().modelviewDepth, 1) << "at " << w.elapsed;
    }
}

TEST(SceneCalls, ThePlanetWindowDrawsTheDuckUntilTheCardTakesOver) {
    startClock();
    approachDepth = -30;
    frameAt(109999);
    expectDrawnInOrder({"duck", "smoke"}, 109999);
    // At 110000 ms the duck card is the only thing drawn, so the whole event list is compared, not
    // a subsequence.
    frameAt(110000);
    EXPECT_EQ(drawEvents(), (std::vector<std::string>{"duck card"}));
}

// The smoke's first respawn of a frame shows where in the sequence its values began; every frame of the
// star-rain scene at 60 frames per second.
TEST(SceneCalls, StarRainTakesItsValuesBeforeTheSmokeInEveryFrame) {
    // The sequence is reset before the peek, so values[i] is the value the i-th draw after the
    // reset returns; the peek leaves the draw count where it was.
    resetRandom();
    std::vector<int> values = upcomingRandoms(1000000);
    startClock();

    // Frames are 1000 / 60 ms apart with integer division, from 19500 ms up to before 50500 ms,
    // which makes 1860 frames (0 to 1859).
    for (int frame = 0; 19500 + frame * 1000 / 60 < 50500; ++frame) {
        Particle smokeBefore[SMOKE_PARTICLES];
        // The smoke's state before the frame shows which particles are spent (life at or below 0)
        // and will be given new values during it.
        std::copy(smokeParticles, smokeParticles + SMOKE_PARTICLES, smokeBefore);
        uint32_t start = randomDraws();
        frameAt(19500 + frame * 1000 / 60);

        uint32_t rainPassed = 0, rainSprites = 0, smokeSprites = 0;
        int firstSpent = -1;
        for (int p = 0; p < SMOKE_PARTICLES; ++p)
            if (firstSpent < 0 && smokeBefore[p].f[PARTICLE_LIFE] <= 0) firstSpent = p;
        uint32_t smokeSpent = 0;
        for (const Particle& p : smokeBefore) smokeSpent += p.f[PARTICLE_LIFE] <= 0;

        GLuint bound = 0;
        double firstSpentX = 0;
        const std::vector<GlCall>& log = gldouble::calls();
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].name == "glBindTexture") bound = static_cast<GLuint>(log[i].args[1]);
            // A sprite's (0, 0) texture coordinate is followed by the vertex of the same corner,
            // read on the next line.
            bool spriteCorner = log[i].name == "glTexCoord2f" && log[i].args[0] == 0 && log[i].args[1] == 0;
            if (!spriteCorner) continue;
            const std::vector<double>& corner = log[i + 1].args;
            if (bound == sceneTextures[TEX_SPOTBLANC]) {
                ++rainSprites;
                // A rain sprite whose corner z plus 0.03 is above 0 has passed and takes 4 new
                // values.
                rainPassed += static_cast<float>(corner[2]) + 0.03f > 0;
            } else if (bound == sceneTextures[TEX_FUMEE]) {
                // Smoke sprites are drawn in particle order, so the sprite whose index equals
                // firstSpent is the first one to respawn.
                if (static_cast<int>(smokeSprites) == firstSpent) firstSpentX = corner[0];
                ++smokeSprites;
            }
        }
        ASSERT_EQ(rainSprites, 1000u);
        ASSERT_EQ(smokeSprites, 1000u);
        // The first frame takes 5000 more values before the rain takes any.
        uint32_t rainStart = start + (frame == 0 ? 5000 : 0);
        // The frame's draws are exactly 4 for each rain particle that passed plus 4 for each spent
        // smoke particle; any other order or count fails here.
        ASSERT_EQ(randomDraws(), rainStart + 4 * rainPassed + 4 * smokeSpent) << "frame " << frame;
        if (firstSpent >= 0) {
            ASSERT_LT(rainStart + 4 * rainPassed + 1, values.size());
            // The rain's values come first, so the smoke's first respawn begins at rainStart + 4 *
            // rainPassed, and its second value sets x.
            int xValue = values[rainStart + 4 * rainPassed + 1];
            // x is the value modulo 1000 in thousandths, and the corner sits 0.1 to its left: a
            // value of 41 gives 0.041 and a corner at -0.059.
            float x = static_cast<float>((xValue % 1000) * 0.001);
            ASSERT_EQ(firstSpentX, static_cast<float>(x - 0.1)) << "frame " << frame;
        }
    }
}

} // namespace
