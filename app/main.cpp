// wabbalon: entry point. Without options it plays the demo; options add windowed play, headless shots,
// recording and a benchmark.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/demo.h"
#include "app/options.h"
#include "app/window.h"
#include "offline/bench.h"
#include "offline/capture.h"
#include "offline/shot.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/video.h"

int main(int argc, char** argv) {
    beginProgram(argc, argv);
    // Box-process arguments are handled before option parsing, so they never reach parseOptions.
    if (isBoxProcess(argc, argv)) return runBoxProcess(argc, argv);
    DemoOptions options;
    std::string error;
    // A bad option exits 2, with the message followed by the usage text on stderr.
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "wabbalon: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("wabbalon %s\n", WABBALON_VERSION);
        return 0;
    }
    // Set before any mode runs; --data-dir wins over the search.
    setDataDir(options.dataDir.empty() ? locateDataDir(argv[0]) : options.dataDir);
    // The modes are tried in order shot, capture, bench, so the first one given in that order
    // wins.
    if (options.shot)
        return renderShot(options.shotTime, options.fps, options.width, options.height, options.shotFile.c_str());
    if (options.capture) return runCapture(options);
    if (options.bench) return runBench(options);
    fullscreenFlag = !options.windowed;
    setClientSize(options.width, options.height);
    useBoxProcess();
    if (options.frameReport) reportFramesAtEnd();
    // Comes after fullscreenFlag is set above, so the frame clock always runs windowed on headless
    // video.
    if (options.frameClock) {
        useHeadlessVideo();
        fullscreenFlag = false;
        useFrameClock(options.fps);
    }
    return runDemo();
}
