// Offline frames: the same timeline, driven frame by frame on the virtual clock.
#include "app/offline.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/window.h"
#include "assets/scene_assets.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/png_file.h"
#include "platform/system.h"
#include "platform/video.h"
#include "timeline/timeline.h"

// The virtual clock is started before the window opens, so scene set-up already reads virtual
// time.
int openOfflineWindow(int width, int height) {
    setEnvironmentDefault("SDL_VIDEODRIVER", "offscreen");
    fullscreenFlag = false;
    setScaledPresentation(false);
    setClientSize(width, height);
    useVirtualClock(OFFLINE_CLOCK_START);
    return openDemoWindow();
}

// ms is elapsed time. The unsigned addition wraps past 2^32, which the start value makes every
// headless run cross.
void renderFrameAt(uint32_t ms) {
    setVirtualTick(demoStartTick + ms);
    renderFrame();
}

// The product is taken in 64 bits, then floored: at 60 fps, frame 1 is 16 ms and frame 3 is 50 ms.
uint32_t frameTime(uint64_t n, int fps) { return static_cast<uint32_t>(n * 1000 / static_cast<uint64_t>(fps)); }

void readFrame(int width, int height, unsigned char* rgb) {
    // Alignment 1 packs rows at width*3 bytes with no padding, matching a width*height*3 buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

// Swaps row y with row height-1-y; the middle row of an odd height stays where it is.
void flipRows(int width, int height, unsigned char* rgb) {
    size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgb + y * stride, rgb + (y + 1) * stride, rgb + (height - 1 - y) * stride);
}

int renderShot(uint32_t atMs, int fps, int width, int height, const char* pngPath) {
    if (!openOfflineWindow(width, height)) return 1;
    // Every earlier frame is drawn first so the scene state matches a real run. atMs is then drawn
    // exactly, even off the frame grid.
    for (uint64_t n = 0; frameTime(n, fps) < atMs; ++n) renderFrameAt(frameTime(n, fps));
    renderFrameAt(atMs);
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    readFrame(width, height, rgb.data());
    closeDemoWindow();
    flipRows(width, height, rgb.data());
    if (!writePng(pngPath, width, height, rgb.data())) {
        std::fprintf(stderr, "wabbalon: cannot write %s\n", pngPath);
        return 1;
    }
    return 0;
}
