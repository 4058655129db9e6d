// Real frames rendered headless by the demo binary on its virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "png_read.h"

namespace {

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
