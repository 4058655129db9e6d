// Benchmark: the audio callback's cost per device buffer while the demo draws frames, beside what decoding
// one buffer inside the callback would cost. Usage: audio_bench [seconds] [file.mp3]
#include <mpg123.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window.h"
#include "audio/music_player.h"
#include "audio_fixture.h"
#include "platform/gl.h"
#include "platform/video.h"
#include "timeline/timeline.h"

static double nowUs() { return SDL_GetPerformanceCounter() * 1e6 / SDL_GetPerformanceFrequency(); }

static void printFigures(const char* what, std::vector<double> us) {
    if (us.empty()) {
        std::printf("%-44s no samples\n", what);
        return;
    }
    std::sort(us.begin(), us.end());
    std::printf("%-44s n=%zu median %.1f us, p99 %.1f us, worst %.1f us\n", what, us.size(), us[us.size() / 2],
                us[us.size() * 99 / 100], us.back());
}

// Decoding straight from the file, one device buffer at a time, as a callback that decodes would.
static std::vector<double> inlineDecodeCosts(const std::string& path, int bufferFrames) {
    std::vector<double> costs;
    mpg123_init();
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(decoder, path.c_str()) == MPG123_OK) {
        std::vector<unsigned char> buffer(static_cast<size_t>(bufferFrames) * 4);
        for (int result = MPG123_OK; result == MPG123_OK || result == MPG123_NEW_FORMAT;) {
            size_t got = 0;
            double start = nowUs();
            result = mpg123_read(decoder, buffer.data(), buffer.size(), &got);
            costs.push_back(nowUs() - start);
        }
    }
    mpg123_close(decoder);
    mpg123_delete(decoder);
    return costs;
}

int main(int argc, char** argv) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_setenv("WABBALON_BOXES", "stderr", 0);
    double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    std::string path = argc > 2 ? argv[2] : makeTempDir() + "/bench.mp3";
    if (argc <= 2 && !writeMp3(cosineSignal(44100, 2, seconds + 5, 0.5, 440, 0.4, 554), path)) {
        std::fprintf(stderr, "audio_bench: cannot write %s\n", path.c_str());
        return 1;
    }

    fullscreenFlag = false;
    if (!openDemoWindow()) return 1;
    auto* player = new MusicPlayer;
    double openStart = nowUs();
    int played = player->playStream(path.c_str(), 2);
    double openUs = nowUs() - openStart;
    std::vector<double> frameUs;
    double end = nowUs() + seconds * 1e6;
    for (double start = nowUs(); start < end; start = nowUs()) {
        renderFrame();
        swapDemoBuffers();
        // Offscreen swaps do not wait: without this llvmpipe would queue minutes of frames to draw later.
        glFinish();
        frameUs.push_back(nowUs() - start);
    }
    // The main thread's calls only take the table lock, which the callback holds for a pointer copy.
    std::vector<double> callUs;
    for (int i = 0; played == 0 && i < 2000; ++i) {
        double start = nowUs();
        soundStreamStop(player->stream2);
        soundStreamPlay(SOUND_ANY_FREE_CHANNEL, player->stream2);
        callUs.push_back(nowUs() - start);
    }
    closeDemoWindow();
    int bufferFrames = soundBufferFrames();
    delete player;
    if (played != 0) return 1;

    std::vector<double> callbackUs;
    for (uint32_t ns : soundMixCosts()) callbackUs.push_back(ns / 1000.0);
    std::printf("audio driver %s, device buffer %d frames (%.0f us of sound), %.1f s of frames\n",
                std::getenv("SDL_AUDIODRIVER"), bufferFrames, bufferFrames * 1e6 / 44100, seconds);
    std::printf("%-44s %.0f us\n", "playStream (open, prefill, start) on main:", openUs);
    printFigures("frame (render, swap, glFinish) on main:", frameUs);
    printFigures("callback per buffer (decoded ahead):", callbackUs);
    printFigures("stop + play pair on main, callback running:", callUs);
    std::printf("%-44s %llu\n", "underruns:", static_cast<unsigned long long>(soundUnderruns()));
    printFigures("mpg123_read per buffer (decode in callback):", inlineDecodeCosts(path, bufferFrames));
    return 0;
}
