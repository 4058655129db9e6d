// The command line of a Windows helper process: each argument must come back whole when the program's C
// runtime splits the line again (a folder ending in a backslash, quotes in a file name, empty arguments).
#include <gtest/gtest.h>

#include "platform/command_line.h"

namespace {

struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string line;
};

const Case cases[] = {
    {"plain words stay as they are", {"ffmpeg", "-i", "pipe:0"}, "ffmpeg -i pipe:0"},
    {"backslashes without a quote stay single", {"C:\\demo\\data\\Vro\xC3\xA9.mp3"}, "C:\\demo\\data\\Vro\xC3\xA9.mp3"},
    {"a blank quotes the argument", {"file:C:\\My Videos\\demo.mp4"}, "\"file:C:\\My Videos\\demo.mp4\""},
    {"a tab quotes it too", {"a\tb"}, "\"a\tb\""},
    {"an empty argument is kept", {"ffmpeg", "", "x"}, "ffmpeg \"\" x"},
    {"a quote is escaped", {"say \"hi\""}, "\"say \\\"hi\\\"\""},
    {"a quote alone quotes the argument", {"a\"b"}, "\"a\\\"b\""},
    {"backslashes before a quote are doubled", {"a\\\"b"}, "\"a\\\\\\\"b\""},
    {"backslashes before the closing quote are doubled", {"C:\\My Folder\\"}, "\"C:\\My Folder\\\\\""},
    {"a folder without blanks needs no quotes", {"C:\\frames\\"}, "C:\\frames\\"},
};

TEST(WindowsCommandLine, EachArgumentComesBackAsGiven) {
    for (const Case& c : cases) EXPECT_EQ(windowsCommandLine(c.args), c.line) << c.what;
}

} // namespace
