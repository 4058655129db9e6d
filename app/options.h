// Command-line options; with none the demo plays as it always has.
#pragma once
#include <cstdint>
#include <string>

struct DemoOptions {
    bool windowed = false;
    bool shot = false;
    uint32_t shotTime = 0;
    std::string shotFile;
    int fps = 60;
    bool help = false;
    bool version = false;
};

// Fills options; returns false with a message in error for anything it does not understand.
bool parseOptions(int argc, char** argv, DemoOptions& options, std::string& error);
const char* usageText();
