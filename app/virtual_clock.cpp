// Frames driven one by one on the virtual clock, through the same timeline as live play.
#include "app/virtual_clock.h"

#include "app/window.h"
#include "assets/scene_assets.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "timeline/timeline.h"

int openOfflineWindow(int width, int height) {
    useHeadlessVideo();
    fullscreenFlag = false;
    setScaledPresentation(headlessNeedsFrameTarget());
    setClientSize(width, height);
    useVirtualClock(OFFLINE_CLOCK_START);
    return openDemoWindow();
}

void renderFrameAt(uint32_t ms) {
    setVirtualTick(demoStartTick + ms);
    renderFrame();
}

uint32_t frameTime(uint64_t n, int fps) { return static_cast<uint32_t>(n * 1000 / static_cast<uint64_t>(fps)); }
