// Command-line parsing: what each option accepts and refuses, and the numbers it reads.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Builds argv as a program receives it: the program name first, then the line split on whitespace.
// The char pointers are taken only after words stops growing, because a reallocation could move
// short strings held inside the string objects and leave earlier pointers dangling.
bool parse(const std::string& line, DemoOptions& options, std::string& error) {
    std::vector<std::string> words{"wabbalon"};
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    return parseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

} // namespace

// Past the end of the timeline the run-up of a shot would never reach its frame.
TEST(Options, TimesMustLieWithinTheTimeline) {
    // Shot times above 170000 are refused. So are values that would wrap to small ones in
    // fixed-width arithmetic: 4294967296 is 2^32, which is 0 in 32 bits, and 18446744073709551617
    // is 2^64 + 1, which is 1 in 64 bits. A shot without a file and a from that is not before its
    // to are refused too.
    const struct {
        const char* line;
        bool accepted;
    } cases[] = {
        {"--shot 0 a.png", true},
        {"--shot 170000 a.png", true},
        {"--shot 170001 a.png", false},
        {"--shot 4294967295 a.png", false},
        {"--shot 4294967296 a.png", false},
        {"--shot 18446744073709551617 a.png", false},
        {"--shot -1 a.png", false},
        {"--shot 5", false},
        {"--from 169999 --to 170000", true},
        {"--to 170001", false},
        {"--from 170000", false},
        {"--from 10 --to 10", false},
    };
    for (const auto& c : cases) {
        DemoOptions options;
        std::string error;
        EXPECT_EQ(parse(c.line, options, error), c.accepted) << c.line << ": " << error;
        // An error text is set exactly when the line is refused.
        EXPECT_EQ(error.empty(), c.accepted) << c.line;
    }
}

TEST(Options, ReadsTheNumbersItAccepts) {
    DemoOptions options;
    std::string error;
    // --size reads both numbers from one word, here 8192 wide and 16 high.
    ASSERT_TRUE(parse("--shot 170000 end.png --fps 1000 --size 8192x16 --from 1 --to 2", options, error)) << error;
    EXPECT_EQ(options.shotTime, 170000u);
    EXPECT_EQ(options.shotFile, "end.png");
    EXPECT_EQ(options.fps, 1000);
    EXPECT_EQ(options.width, 8192);
    EXPECT_EQ(options.height, 16);
    EXPECT_EQ(options.fromMs, 1u);
    EXPECT_EQ(options.toMs, 2u);
}

// The whole unsigned 32-bit range reads alike wherever long is 32 bits wide.
TEST(Options, ParseNumberTakesWholeDecimalNumbersFromZeroToItsMaximum) {
    // The maximum is inclusive: with that maximum, 4294967295 passes and 4294967296 fails.
    // 2147483648, just past the signed 32-bit range, passes under INT64_MAX, while INT64_MAX + 1
    // fails. A sign, an empty text or trailing characters fail.
    const struct {
        const char* text;
        int64_t max;
        bool accepted;
        int64_t value;
    } cases[] = {
        {"0", 0, true, 0},
        {"4294967295", 0xFFFFFFFF, true, 0xFFFFFFFF},
        {"4294967296", 0xFFFFFFFF, false, 0},
        {"2147483648", INT64_MAX, true, 2147483648},
        {"9223372036854775808", INT64_MAX, false, 0},
        {"-1", 10, false, 0},
        {"11", 10, false, 0},
        {"", 10, false, 0},
        {"7x", 10, false, 0},
    };
    for (const auto& c : cases) {
        // value starts at -1, which no case expects, so an accepted case proves the number was
        // written.
        int64_t value = -1;
        EXPECT_EQ(parseNumber(c.text, c.max, value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int64_t value = 0;
    EXPECT_FALSE(parseNumber(nullptr, 10, value));
}

// The 4:3 picture is drawn at the video's height; any other size would not fit its 16:9 frame.
TEST(Options, VideoSiteTakesTheCommonHeightsAndSetsThePictureSize) {
    // The picture width is four thirds of the height: 720 gives 960, 1080 gives 1440, 1440 gives
    // 1920 and 2160 gives 2880. The option needs --capture, in either order, and a value from
    // those four heights, and it refuses --size.
    const struct {
        const char* line;
        bool accepted;
        int width, height;
    } cases[] = {
        {"--capture v.mp4 --video-site 720", true, 960, 720},
        {"--capture v.mp4 --video-site 1080", true, 1440, 1080},
        {"--video-site 1440 --capture v.mp4", true, 1920, 1440},
        {"--capture v.mp4 --video-site 2160", true, 2880, 2160},
        {"--capture v.mp4 --video-site 1000", false, 0, 0},
        {"--capture v.mp4 --video-site 4320", false, 0, 0},
        {"--capture v.mp4 --video-site", false, 0, 0},
        {"--video-site 1080", false, 0, 0},
        {"--capture v.mp4 --video-site 1080 --size 1920x1080", false, 0, 0},
    };
    for (const auto& c : cases) {
        DemoOptions options;
        std::string error;
        EXPECT_EQ(parse(c.line, options, error), c.accepted) << c.line << ": " << error;
        if (!c.accepted) continue;
        EXPECT_EQ(options.width, c.width) << c.line;
        EXPECT_EQ(options.height, c.height) << c.line;
    }
}
