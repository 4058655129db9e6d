// Benchmark: each scene from its start on the virtual clock at 60 steps a second, each frame finished
// (glFinish) before the next, so the times are what the GL implementation needs per frame; then the same
// frames swapped back to back as the demo's loop draws them, for the frame rate the loop reaches. As in live
// play, frames are drawn off-screen at their own size and presented scaled to a 1920x1080 window.
#include "offline/bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/virtual_clock.h"
#include "app/window.h"
#include "assets/scene_assets.h"
#include "platform/frame_target.h"
#include "platform/gl.h"
#include "platform/video.h"
#include "timeline/timeline.h"

namespace {

struct Scene {
    const char* name;
    uint32_t from, to;
};

const Scene scenes[] = {
    {"title cards", 0, 19500},   {"star rain", 19500, 50500},  {"strobe", 50500, 50700},
    {"tunnel", 50700, 85000},    {"galaxy", 85000, 105000},    {"planets", 105000, 120000},
    {"vortex", 120000, 135000},  {"sky", 135000, 155000},      {"twin tori", 155000, 170000},
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double percentile(std::vector<double> times, int percent) {
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, times.size() * percent / 100)];
}

const int SCREEN_WIDTH = 1920, SCREEN_HEIGHT = 1080;

} // namespace

int runBench(const DemoOptions& o) {
    auto openStart = std::chrono::steady_clock::now();
    if (!openOfflineWindow(SCREEN_WIDTH, SCREEN_HEIGHT)) return 1;
    bool scaled = createFrameTarget(o.width, o.height, 32, 32);
    if (scaled) resizeViewport(o.width, o.height);
    double openMs = millisecondsSince(openStart);
    // The first frame also pays for the GL implementation compiling its first shaders.
    auto firstFrameStart = std::chrono::steady_clock::now();
    renderFrameAt(0);
    glFinish();
    double firstFrameMs = millisecondsSince(firstFrameStart);
    std::printf("renderer: %s (%s)\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::printf("start-up: %.1f ms in all; window and context %.1f ms, scene set-up %.1f ms, first frame %.1f ms:\n"
                "  textures %.1f ms, point clouds %.1f ms, duck display list %.1f ms, galaxy %.1f ms\n"
                "  scene set-up to the first finished frame: %.1f ms\n",
                openMs + firstFrameMs, openMs - startupProfile.total, startupProfile.total, firstFrameMs,
                startupProfile.textures, startupProfile.clouds, startupProfile.displayList, startupProfile.galaxy,
                startupProfile.total + firstFrameMs);

    std::printf("\n%-12s %8s %10s %10s %10s %12s\n", "scene", "frames", "median ms", "p95 ms", "fps (p95)",
                "loop fps");
    const Scene* slowest = nullptr;
    double slowestP95 = 0;
    for (const Scene& scene : scenes) {
        std::vector<double> times;
        for (uint64_t n = 0; n < static_cast<uint64_t>(o.benchFrames); ++n) {
            uint32_t at = scene.from + frameTime(n, 60);
            if (at >= scene.to) break;
            auto start = std::chrono::steady_clock::now();
            renderFrameAt(at);
            glFinish();
            times.push_back(millisecondsSince(start));
        }
        // The same frames as the demo's loop draws them: swapped, not finished one by one, so the GL
        // implementation rasterises a frame while the next is being issued.
        auto loopStart = std::chrono::steady_clock::now();
        for (size_t n = 0; n < times.size(); ++n) {
            renderFrameAt(scene.from + frameTime(n, 60));
            swapDemoBuffers();
        }
        glFinish();
        double loopFps = times.size() * 1000 / millisecondsSince(loopStart);
        double median = percentile(times, 50);
        double p95 = percentile(times, 95);
        std::printf("%-12s %8zu %10.2f %10.2f %10.0f %12.0f\n", scene.name, times.size(), median, p95, 1000 / p95,
                    loopFps);
        if (p95 > slowestP95) {
            slowestP95 = p95;
            slowest = &scene;
        }
    }
    std::printf("\nslowest scene: %s, %.2f ms at the 95th percentile: %.0f frames per second\n", slowest->name,
                slowestP95, 1000 / slowestP95);
    if (!scaled) {
        std::printf("presenting: no framebuffer objects, frames drawn straight into the %dx%d window\n", SCREEN_WIDTH,
                    SCREEN_HEIGHT);
    } else {
        std::vector<double> presenting;
        for (int n = 0; n < o.benchFrames; ++n) {
            renderFrameAt(frameTime(n, 60));
            glFinish();
            auto start = std::chrono::steady_clock::now();
            presentFrameTarget(SCREEN_WIDTH, SCREEN_HEIGHT);
            glFinish();
            presenting.push_back(millisecondsSince(start));
        }
        std::printf("presenting the %dx%d frame scaled into %dx%d: median %.2f ms, p95 %.2f ms per frame\n", o.width,
                    o.height, SCREEN_WIDTH, SCREEN_HEIGHT, percentile(presenting, 50), percentile(presenting, 95));
    }
    closeDemoWindow();
    return 0;
}
