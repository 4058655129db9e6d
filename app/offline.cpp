// Offline frames: the same timeline, driven frame by frame on the virtual clock.
#include "app/offline.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/window.h"
#include "assets/scene_assets.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/png_file.h"
#include "timeline/timeline.h"

int openOfflineWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    fullscreenFlag = false;
    useVirtualClock(OFFLINE_CLOCK_START);
    return openDemoWindow();
}

void renderFramesUntil(uint32_t untilMs, int fps) {
    for (uint64_t n = 0;; ++n) {
        uint32_t at = static_cast<uint32_t>(n * 1000 / fps);
        if (at >= untilMs) break;
        setVirtualTick(demoStartTick + at);
        renderFrame();
    }
    setVirtualTick(demoStartTick + untilMs);
    renderFrame();
}

void readFrame(int width, int height, unsigned char* rgb) {
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy(rows.begin() + (height - 1 - y) * stride, rows.begin() + (height - y) * stride, rgb + y * stride);
}

int renderShot(uint32_t atMs, int fps, const char* pngPath) {
    if (!openOfflineWindow()) return 1;
    renderFramesUntil(atMs, fps);
    std::vector<unsigned char> rgb(640 * 480 * 3);
    readFrame(640, 480, rgb.data());
    closeDemoWindow();
    if (!writePng(pngPath, 640, 480, rgb.data())) {
        std::fprintf(stderr, "wabbalon: cannot write %s\n", pngPath);
        return 1;
    }
    return 0;
}
