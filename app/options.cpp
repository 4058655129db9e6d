// Parsing of the few options the demo takes.
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* usageText() {
    return "usage: wabbalon [options]\n"
           "  (no option)      play the demo full screen, 640x480\n"
           "  --windowed       play in a 640x480 window, without changing the display mode\n"
           "  --shot T FILE    render headless the frame at elapsed T ms to a 640x480 PNG,\n"
           "                   after every earlier frame at the --fps rate on a virtual clock\n"
           "  --fps N          frame rate of the virtual clock (default 60)\n"
           "  --help           this text\n"
           "  --version        the version\n"
           "keys: Escape quits, Space pauses and resumes\n";
}

static bool parseNumber(const char* text, long max, long& value) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= 0 && value <= max;
}

bool parseOptions(int argc, char** argv, DemoOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        long value = 0;
        if (std::strcmp(arg, "--windowed") == 0) {
            options.windowed = true;
        } else if (std::strcmp(arg, "--shot") == 0) {
            if (!parseNumber(next, 0xFFFFFFFFL, value) || i + 2 >= argc) {
                error = "--shot takes a time in milliseconds and a PNG file name";
                return false;
            }
            options.shot = true;
            options.shotTime = static_cast<uint32_t>(value);
            options.shotFile = argv[i + 2];
            i += 2;
        } else if (std::strcmp(arg, "--fps") == 0) {
            if (!parseNumber(next, 1000, value) || value < 1) {
                error = "--fps takes a whole number of frames per second from 1 to 1000";
                return false;
            }
            options.fps = static_cast<int>(value);
            ++i;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
        } else {
            error = std::string("unknown option ") + arg;
            return false;
        }
    }
    return true;
}
