// Parsing of the few options the demo takes.
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Returns a string literal, valid for the whole run.
const char* usageText() {
    return "usage: wabbalon [options]\n"
           "  (no option)        play the demo full screen: the 640x480 frame scaled to the\n"
           "                     screen, its shape kept, black around it; no mode change\n"
           "  --windowed         play in a window, centred and resizable\n"
           "  --data-dir DIR     where data/ and Font/ are (default: current folder, then the\n"
           "                     program's folder, then the installed data)\n"
           "  --shot T FILE      render headless the frame at elapsed T ms to a PNG, after every\n"
           "                     earlier frame at the --fps rate on a virtual clock\n"
           "  --capture OUT      record the demo headless with its music: OUT.mp4 (needs ffmpeg),\n"
           "                     or OUT/ for numbered PNG frames and music.wav\n"
           "  --from MS, --to MS the part of the timeline to record (default 0 to 170000)\n"
           "  --video-site LINES with --capture: a 16:9 video of 720, 1080, 1440 or 2160 lines as\n"
           "                     video sites want it, the picture drawn at that height between\n"
           "                     black bands (1080: 1920x1080 with a 1440x1080 picture)\n"
           "  --size WxH         size of the drawn frame, also in live play (default 640x480)\n"
           "  --fps N            frame rate of the virtual clock (default 60)\n"
           "  --frame-clock      play through the normal loop, music included, with the clock\n"
           "                     stepping 1000/fps ms per drawn frame (headless by default)\n"
           "  --frame-report     at the end of play, print the frames presented in each scene\n"
           "                     and their rate\n"
           "  --bench [FRAMES]   time start-up, every scene, presenting and recording headless\n"
           "                     (default 300 frames each)\n"
           "  --help             this text\n"
           "  --version          the version\n"
           "keys: Escape quits, Space pauses and resumes, F11 or Alt+Enter switch between window\n"
           "and full screen\n"
           "exit status: 0 at a normal end, 1 when start-up failed, 2 for a bad option,\n"
           "128 + N when play or a recording is ended by signal N (130 for Ctrl-C; a recording\n"
           "keeps the frames made so far)\n";
}

// The end of the timeline: no time beyond it is ever drawn.
static const int64_t TIMELINE_END_MS = 170000;

// errno is cleared so that an overflow reported by strtoll can be told apart. Trailing text fails
// the end check, and negatives fail the range check.
bool parseNumber(const char* text, int64_t max, int64_t& value) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= 0 && value <= max;
}

// Splits at the first 'x'; "640x480x2" fails because "480x2" has trailing text. Each side must be
// 16 to 8192.
static bool parseSize(const char* text, int& width, int& height) {
    if (!text) return false;
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    int64_t w = 0, h = 0;
    std::string left(text, x);
    if (!parseNumber(left.c_str(), 8192, w) || !parseNumber(x + 1, 8192, h) || w < 16 || h < 16) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Arguments are read left to right, and a repeated option overrides the earlier one. The first
// error returns at once, leaving anything already stored in options.
bool parseOptions(int argc, char** argv, DemoOptions& options, std::string& error) {
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // next is null at the last argument, and parseNumber rejects null.
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        int64_t value = 0;
        // Consumes the next argument only on success. min is checked after parsing, so `--to 0`
        // fails even though 0 is in range.
        auto number = [&](int64_t max, int64_t min, const char* what) {
            if (!parseNumber(next, max, value) || value < min) {
                error = std::string(arg) + " takes " + what;
                return false;
            }
            ++i;
            return true;
        };
        if (std::strcmp(arg, "--windowed") == 0) {
            options.windowed = true;
        } else if (std::strcmp(arg, "--shot") == 0) {
            // Past the end the run-up would go on for hours and still draw no frame of the demo.
            if (!parseNumber(next, TIMELINE_END_MS, value) || i + 2 >= argc) {
                // Also reached when the time parses but no file name follows it.
                error = "--shot takes a time in milliseconds up to 170000 and a PNG file name";
                return false;
            }
            options.shot = true;
            options.shotTime = static_cast<uint32_t>(value);
            // The argument after the time is taken as the file name whatever it is.
            options.shotFile = argv[i + 2];
            i += 2;
        } else if (std::strcmp(arg, "--capture") == 0) {
            // Any non-empty argument that follows becomes the target, even one that starts with
            // "--".
            if (!next || !*next) {
                error = "--capture takes a video file name or a folder ending in /";
                return false;
            }
            options.capture = true;
            options.captureTarget = next;
            ++i;
        } else if (std::strcmp(arg, "--from") == 0) {
            if (!number(TIMELINE_END_MS, 0, "a time in milliseconds up to 170000")) return false;
            options.fromMs = static_cast<uint32_t>(value);
        } else if (std::strcmp(arg, "--to") == 0) {
            if (!number(TIMELINE_END_MS, 1, "a time in milliseconds up to 170000")) return false;
            options.toMs = static_cast<uint32_t>(value);
        } else if (std::strcmp(arg, "--size") == 0) {
            if (!parseSize(next, options.width, options.height)) {
                error = "--size takes WIDTHxHEIGHT, each from 16 to 8192";
                return false;
            }
            sizeGiven = true;
            ++i;
        } else if (std::strcmp(arg, "--video-site") == 0) {
            // The range check comes first, then only the four listed heights are accepted.
            if (!number(2160, 1, "720, 1080, 1440 or 2160 lines")) return false;
            if (value != 720 && value != 1080 && value != 1440 && value != 2160) {
                error = "--video-site takes 720, 1080, 1440 or 2160 lines";
                return false;
            }
            options.videoSite = static_cast<int>(value);
        } else if (std::strcmp(arg, "--fps") == 0) {
            // At least 1, because frameTime divides by the rate.
            if (!number(1000, 1, "a whole number of frames per second from 1 to 1000")) return false;
            options.fps = static_cast<int>(value);
        } else if (std::strcmp(arg, "--frame-clock") == 0) {
            options.frameClock = true;
        } else if (std::strcmp(arg, "--frame-report") == 0) {
            options.frameReport = true;
        } else if (std::strcmp(arg, "--bench") == 0) {
            options.bench = true;
            // The count is optional and taken only when it is a positive number up to 100000.
            // Otherwise the next argument is read as an option of its own, so "--bench --fps 30"
            // keeps 300 frames.
            if (next && parseNumber(next, 100000, value) && value > 0) {
                options.benchFrames = static_cast<int>(value);
                ++i;
            }
        } else if (std::strcmp(arg, "--data-dir") == 0) {
            if (!next || !*next) {
                error = "--data-dir takes a folder";
                return false;
            }
            options.dataDir = next;
            ++i;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            // Only a flag is set here; main acts on it once the whole parse has succeeded, so a
            // bad option elsewhere still gives an error.
            options.help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
        } else {
            error = std::string("unknown option ") + arg;
            return false;
        }
    }
    // Checked after the loop, so the order of --from and --to on the command line does not matter.
    if (options.fromMs >= options.toMs) {
        error = "--from must come before --to";
        return false;
    }
    if (options.videoSite && !options.capture) {
        error = "--video-site goes with --capture";
        return false;
    }
    // The picture's size follows from the lines asked for.
    if (options.videoSite && sizeGiven) {
        error = "--video-site sets the size itself: leave out --size";
        return false;
    }
    // A 4:3 picture of the requested height: 720 gives 960x720, 1080 gives 1440x1080, 1440 gives
    // 1920x1440 and 2160 gives 2880x2160.
    if (options.videoSite) {
        options.width = options.videoSite * 4 / 3;
        options.height = options.videoSite;
    }
    return true;
}
