// Real frames rendered headless by the demo binary on its virtual clock, and the benchmark's report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "png_read.h"

namespace {

// The arguments go through the shell unquoted, so they are split on spaces; stderr is discarded
// and a run that did not exit normally returns -1.
int runDemo(const std::string& arguments) {
    std::string command = std::string(WABBALON_EXE) + " " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct FlatFrame {
    int ms;
    unsigned char level;
};

} // namespace

// The shot is written as a 640x480 PNG in the working folder; 50 ms after the white frame the
// strobe must be black, and every byte of every pixel is counted against the expected level.
TEST(Shot, StrobeFramesAreFlatWhiteThenFlatBlack) {
    for (FlatFrame f : {FlatFrame{50520, 255}, FlatFrame{50570, 0}}) {
        std::string file = "strobe-" + std::to_string(f.ms) + ".png";
        ASSERT_EQ(runDemo("--shot " + std::to_string(f.ms) + " " + file), 0);
        Picture picture;
        ASSERT_TRUE(readPng(file, picture));
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 480);
        size_t off = 0;
        for (unsigned char v : picture.rgb) off += v != f.level;
        EXPECT_EQ(off, 0u) << f.ms << " ms: every channel of every pixel is " << int(f.level);
    }
}

// Unknown options, --shot without a file, a time that is not a number and a zero frame rate must
// all exit with status 2, while --help and --version exit with 0.
TEST(Shot, OptionsAreCheckedBeforeAnythingOpens) {
    struct Case {
        const char* arguments;
        int status;
    };
    for (Case c : {Case{"--bogus", 2}, Case{"--shot", 2}, Case{"--shot 12x out.png", 2}, Case{"--fps 0", 2},
                   Case{"--help", 0}, Case{"--version", 0}}) {
        EXPECT_EQ(runDemo(c.arguments), c.status) << c.arguments;
    }
}

// The report's shape only: times depend on the machine and are never asserted.
TEST(Bench, NamesTheRendererAndTimesStartUpAndEveryScene) {
    // The whole standard output is read before pclose, which must report a clean exit; the report
    // is printed on failure.
    FILE* pipe = popen((std::string(WABBALON_EXE) + " --bench 2 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) report.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << report;

    std::istringstream lines(report);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    // rfind with position 0 tests for a prefix; the first matching row is returned, or an empty
    // string when none matches.
    auto rowStarting = [&](const std::string& start) {
        for (const std::string& row : rows)
            if (row.rfind(start, 0) == 0) return row;
        return std::string();
    };
    EXPECT_NE(rowStarting("renderer: "), "") << report;
    EXPECT_NE(rowStarting("start-up: ").find("first frame"), std::string::npos) << report;
    EXPECT_NE(rowStarting("  textures ").find("galaxy"), std::string::npos) << report;
    for (const char* scene :
         {"title cards", "star rain", "strobe", "tunnel", "galaxy", "planets", "vortex", "sky", "twin tori"}) {
        // A missing row yields an empty stream, leaving frames at 0 and the times at -1, so every
        // expectation below then fails for that scene.
        std::istringstream row(rowStarting(std::string(scene) + " ").substr(std::string(scene).size()));
        int frames = 0;
        double median = -1, p95 = -1;
        row >> frames >> median >> p95;
        EXPECT_EQ(frames, 2) << scene;
        EXPECT_GT(median, 0) << scene;
        EXPECT_GE(p95, median) << scene;
    }
    EXPECT_NE(rowStarting("slowest scene: "), "") << report;
}
