// --shot: every frame up to the moment drawn on the virtual clock, the last one read back into a PNG.
#include "offline/shot.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/virtual_clock.h"
#include "app/window.h"
#include "offline/png_file.h"
#include "platform/frame_target.h"
#include "platform/gl.h"

void readFrame(int width, int height, unsigned char* rgb) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Headless frames are in the off-screen frame where the system has no off-screen window.
    glReadBuffer(frameTargetExists() ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void flipRows(int width, int height, unsigned char* rgb) {
    size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgb + y * stride, rgb + (y + 1) * stride, rgb + (height - 1 - y) * stride);
}

int renderShot(uint32_t atMs, int fps, int width, int height, const char* pngPath) {
    if (!openOfflineWindow(width, height)) return 1;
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
