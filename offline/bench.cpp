// Benchmark: each scene from its start on the virtual clock at 60 steps a second, each frame finished
// (glFinish) before the next, so the times are what the GL implementation needs per frame; then the same
// frames swapped back to back as the demo's loop draws them, for the frame rate the loop reaches. As in live
// play, frames are drawn off-screen at their own size and presented scaled to a 1920x1080 window; what
// presenting alone costs follows, also into the screen's own size, and last what a recording will take.
#include "offline/bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "app/virtual_clock.h"
#include "app/window.h"
#include "assets/scene_assets.h"
#include "offline/capture.h"
#include "platform/frame_target.h"
#include "platform/gl.h"
#include "platform/video.h"
#include "timeline/timeline.h"

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double percentile(std::vector<double> times, int percent) {
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, times.size() * percent / 100)];
}

const int SCREEN_WIDTH = 1920, SCREEN_HEIGHT = 1080;

// Presenting alone into a drawable of the given size, the window open and at least that large.
void printPresenting(const DemoOptions& o, int width, int height, const char* what) {
    std::vector<double> presenting;
    for (int n = 0; n < o.benchFrames; ++n) {
        renderFrameAt(frameTime(n, 60));
        glFinish();
        auto start = std::chrono::steady_clock::now();
        presentFrameTarget(width, height);
        glFinish();
        presenting.push_back(millisecondsSince(start));
    }
    std::printf("presenting the %dx%d frame scaled into %dx%d%s: median %.2f ms, p95 %.2f ms per frame\n", o.width,
                o.height, width, height, what, percentile(presenting, 50), percentile(presenting, 95));
}

// What a recording at this --size and one for a video site will take: frames spread evenly over the
// whole timeline, read back and encoded as --capture does.
void printRecordingRates(const DemoOptions& o) {
    uint64_t all = 0;
    while (frameTime(all, o.fps) < sceneSpans[SCENE_COUNT - 1].to) ++all;
    uint64_t samples = std::min(static_cast<uint64_t>(o.benchFrames), all);
    std::vector<uint32_t> times;
    for (uint64_t n = 0; n < samples; ++n) times.push_back(frameTime(n * all / samples, o.fps));
    DemoOptions site = o;
    site.videoSite = 1080;
    site.width = 1440;
    site.height = 1080;
    std::printf("\nrecording %zu frames spread over the demo at %d fps, in seconds of video per second:\n",
                times.size(), o.fps);
    for (const DemoOptions* r : {&o, static_cast<const DemoOptions*>(&site)}) {
        bool encoded = false;
        double rate = measureRecordingRate(*r, times, encoded);
        VideoLayout v = videoLayout(*r);
        std::printf("  %dx%d%s: %.2fx real time, the whole demo in about %.0f s%s\n", v.frameWidth, v.frameHeight,
                    r->videoSite ? " (--video-site 1080)" : "", rate, rate > 0 ? 170 / rate : 0.0,
                    encoded ? "" : " (read back only: no ffmpeg to encode with)");
    }
}

} // namespace

int runBench(const DemoOptions& o) {
    int screenWidth = SCREEN_WIDTH, screenHeight = SCREEN_HEIGHT;
    bool screenFound = readScreenSize(screenWidth, screenHeight);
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

    std::printf("\n%-12s %8s %10s %10s %10s %12s\n", "scene", "frames", "median ms", "p95 ms", "fps (p95)", "loop fps");
    const SceneSpan* slowest = nullptr;
    double slowestP95 = 0;
    for (const SceneSpan& scene : sceneSpans) {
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
        if (presentingCheaply())
            std::printf("presenting on a software renderer: scaled without filtering, the bands blacked only "
                        "when the window's size changes\n");
        printPresenting(o, SCREEN_WIDTH, SCREEN_HEIGHT, "");
    }
    closeDemoWindow();
    bool screenDiffers = screenWidth != SCREEN_WIDTH || screenHeight != SCREEN_HEIGHT;
    if (scaled && screenFound && screenDiffers && openOfflineWindow(screenWidth, screenHeight)) {
        if (createFrameTarget(o.width, o.height, 32, 32)) {
            resizeViewport(o.width, o.height);
            printPresenting(o, screenWidth, screenHeight, ", this screen's size");
        }
        closeDemoWindow();
    }
    printRecordingRates(o);
    return 0;
}
