// The whole timeline on real GL, headless on the virtual clock: no GL error in any frame, the end at
// 170 s, and when the duck card of the planet scene appears at 60 and at 200 frames per second.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/demo.h"
#include "app/offline.h"
#include "app/window.h"
#include "assets/scene_assets.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "timeline/timeline.h"

namespace {

// The card is the only frame drawn under a half turn about z and two units back.
bool frameShowsDuckCard() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return m[0] < -0.99f && m[14] == -2;
}

struct Scene {
    const char* name;
    uint32_t until;
    double seconds = 0;
    double cpuSeconds = 0; // every thread of the process, the rasteriser's included
    int frames = 0;
};

// Renders frames n * 1000 / fps for elapsed times in [from, until) and returns the elapsed time of
// the first frame that shows the card (0 when none does), failing on any GL error or early end.
double cpuTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

uint32_t renderFrames(uint32_t from, uint32_t until, int fps, Scene* scenes = nullptr) {
    uint32_t firstCard = 0;
    for (uint64_t n = static_cast<uint64_t>(from) * fps / 1000;; ++n) {
        uint32_t at = static_cast<uint32_t>(n * 1000 / fps);
        if (at < from) continue;
        if (at >= until) break;
        setVirtualTick(demoStartTick + at);
        auto start = std::chrono::steady_clock::now();
        double cpuStart = cpuTime();
        renderFrame();
        glFinish();
        if (scenes) {
            Scene* scene = scenes;
            while (at >= scene->until) ++scene;
            scene->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            scene->cpuSeconds += cpuTime() - cpuStart;
            ++scene->frames;
        }
        GLenum error = glGetError();
        if (error != GL_NO_ERROR) ADD_FAILURE() << "GL error 0x" << std::hex << error << std::dec << " at " << at << " ms";
        if (doneFlag) ADD_FAILURE() << "doneFlag set at " << at << " ms";
        if (error != GL_NO_ERROR || doneFlag) break;
        bool card = frameShowsDuckCard();
        if (card && !firstCard) firstCard = at;
        if (firstCard && !card && at < 120000) ADD_FAILURE() << "the card vanished at " << at << " ms";
        if (card && (at < 105000 || at >= 120000)) ADD_FAILURE() << "a card outside the planet scene at " << at << " ms";
    }
    return firstCard;
}

TEST(TimelineRun, WholeRunAt60FpsHasNoGlErrorAndEndsAt170s) {
    ASSERT_EQ(openOfflineWindow(), 1);
    Scene scenes[] = {{"title cards", 19500},   {"star rain", 50500}, {"strobe", 50700},
                      {"tunnel", 85000},        {"galaxy", 105000},   {"planets and card", 120000},
                      {"vortex and torus", 135000}, {"sky", 155000},  {"twin tori", 170000}};

    uint32_t firstCard = renderFrames(0, 170000, 60, scenes);
    // 851 frames of approach from 105000 ms: the system arrives after 110 s, so the card follows at once.
    EXPECT_EQ(firstCard, 119183u);

    setVirtualTick(demoStartTick + 170000);
    renderFrame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(doneFlag);
    closeDemoWindow();

    std::printf("%-18s %7s %9s %9s %13s\n", "scene", "frames", "ms/frame", "fps", "cpu ms/frame");
    for (const Scene& s : scenes)
        if (s.frames)
            std::printf("%-18s %7d %9.2f %9.0f %13.2f\n", s.name, s.frames, 1000 * s.seconds / s.frames,
                        s.frames / s.seconds, 1000 * s.cpuSeconds / s.frames);
}

TEST(TimelineRun, At200FpsTheApproachEndsEarlyAndTheCardShowsFrom110s) {
    ASSERT_EQ(openOfflineWindow(), 1);
    uint32_t firstCard = renderFrames(104000, 120000, 200);
    EXPECT_EQ(firstCard, 110000u);
    EXPECT_GE(approachDepth, -30.0f);
    closeDemoWindow();
}

} // namespace
