// Command-line options; with none the demo plays as it always has.
#pragma once
#include <cstdint>
#include <string>

struct DemoOptions {
    bool windowed = false;
    bool shot = false;
    uint32_t shotTime = 0;
    std::string shotFile;
    bool capture = false;
    std::string captureTarget; // a video file, or a folder (ending in /) for PNG frames and a WAV
    uint32_t fromMs = 0;
    uint32_t toMs = 170000;
    int width = 640;
    int height = 480;
    int videoSite = 0; // lines of a 16:9 recording for a video site, the 4:3 picture centred in it; 0 for none
    bool frameClock = false;
    bool frameReport = false;
    bool bench = false;
    int benchFrames = 300;
    int fps = 60;
    std::string dataDir;
    bool help = false;
    bool version = false;
};

// Fills options; returns false with a message in error for anything it does not understand.
bool parseOptions(int argc, char** argv, DemoOptions& options, std::string& error);
const char* usageText();
// A whole decimal number from 0 to max and nothing else; the same range wherever long is 32 bits wide.
bool parseNumber(const char* text, int64_t max, int64_t& value);
