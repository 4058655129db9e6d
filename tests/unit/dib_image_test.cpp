// The BMP decoder: the conformance suite, hand-built files of every supported form, and every failure message.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "asset_files.h"
#include "assets/dib_image.h"

namespace {

// Root of the BMP conformance suite. The tests add "g/" for good files, "q/" and "b/" for
// questionable and bad files, and "ref/" for the PPM references.
const std::string SUITE = std::string(TESTDATA_DIR) + "/bmpsuite/";
// These are the texts loadDibImage shows when a file opens but does not decode. An open failure
// gives a different text, so the questionable and bad files test uses this set to check that each
// failure came from decoding.
const std::set<std::string> DECODER_MESSAGES = {"Out of memory.", "Unknown DIB file format.",
                                                "Image file conversion error."};

// Packed 8-bit RGB, three bytes per pixel with no row padding. This is the common form for
// comparing decoder output with a reference PPM.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Binary P6, 8-bit, top row first.
Picture readPpm(const std::string& path) {
    // Reads the header tokens with operator>> and then reads the pixel bytes raw. The checks come
    // after reading. A missing or malformed file therefore still returns a Picture, and the magic
    // and maxValue expectations report it.
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Picture p;
    in >> magic >> p.width >> p.height >> maxValue;
    // Consumes the single whitespace byte after the max value. Without it, every pixel byte would
    // be read one position early.
    in.get();
    // The size is computed in size_t, so a large width times height cannot overflow int.
    p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
    EXPECT_EQ(magic, "P6") << path;
    EXPECT_EQ(maxValue, 255) << path;
    return p;
}

// Takes ownership of the decoder's result and turns it top row first for comparison with references.
Picture takeTopDown(RgbImage* image) {
    // The decoder's rows are bottom row first, as the top-down case in DecodesEveryHandBuiltForm
    // shows. Walking y from height - 1 down to 0 reverses them; for a height of 2, row 1 is
    // appended, then row 0. Rows are width * 3 bytes with no padding.
    Picture p{image->width, image->height, {}};
    size_t row = static_cast<size_t>(image->width) * 3;
    for (int y = image->height - 1; y >= 0; --y)
        p.rgb.insert(p.rgb.end(), image->pixels + y * row, image->pixels + (y + 1) * row);
    // Both the pixel buffer and the RgbImage are released with std::free. The pixels go first,
    // because their pointer is read from the struct.
    std::free(image->pixels);
    std::free(image);
    return p;
}

// Unlike takeTopDown, this keeps the decoder's bottom-row-first order, which the hand-built
// expectations use. It also frees the result and hands back the dimensions through the references.
std::vector<uint8_t> takeRows(RgbImage* image, int& width, int& height) {
    width = image->width;
    height = image->height;
    std::vector<uint8_t> rows(image->pixels, image->pixels + static_cast<size_t>(width) * height * 3);
    std::free(image->pixels);
    std::free(image);
    return rows;
}

// Runs under AssetFolderTest, whose writeAsset places each hand-built file at the relative path
// the decoder then opens.
class DibImageTest : public AssetFolderTest {};

// The conformance suite lives beside the repository, not in it: a plain clone skips these tests.
class DibSuite : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp stops the test body from running, so the missing folder is reported as a
    // skip rather than a failure.
    void SetUp() override {
        if (!std::filesystem::is_directory(SUITE))
            GTEST_SKIP() << "the BMP conformance suite is missing: no folder "
                         << std::filesystem::path(SUITE).lexically_normal().string();
    }
};

} // namespace

TEST_F(DibSuite, EveryEligibleGoodFileMatchesItsReference) {
    // Core and standard headers with no, RLE8 or RLE4 compression.
    const char* names[] = {"pal1",     "pal1bg",   "pal1wb",        "pal4",    "pal4gs",   "pal4rle",     "pal8-0",
                           "pal8",     "pal8gs",   "pal8nonsquare", "pal8os2", "pal8rle",  "pal8topdown", "pal8w124",
                           "pal8w125", "pal8w126", "rgb16",         "rgb24",   "rgb24pal", "rgb32"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Each file starts with an empty box list, so a message left by the previous file cannot
        // fail or explain this one.
        clearShownBoxes();
        RgbImage* image = loadDibImage((SUITE + "g/" + name + ".bmp").c_str());
        // On failure, shows the decoder's own message, if it gave one.
        ASSERT_NE(image, nullptr) << (shownBoxes().empty() ? "" : shownBoxes()[0].text);
        EXPECT_TRUE(shownBoxes().empty());
        Picture got = takeTopDown(image);
        Picture want = readPpm(SUITE + "ref/" + name + ".ppm");
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        // Counts differing bytes and keeps the index of the first. The condition differing++ == 0
        // is true only at the first mismatch. A first index of 7 is reported as pixel 2, channel 1
        // (green). Equal widths and heights were asserted above, so both buffers have the same
        // size.
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < got.rgb.size(); ++i)
            if (got.rgb[i] != want.rgb[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << "first difference at pixel " << first / 3 << " channel " << first % 3;
    }
}

// Headers of 108 and 124 bytes are rejected as an unknown format. Bit-field compression is
// rejected as a conversion error.
TEST_F(DibSuite, LaterHeadersAndBitFieldsFailWithTheirMessage) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"g/pal8v4.bmp", "Unknown DIB file format."},         {"g/pal8v5.bmp", "Unknown DIB file format."},
        {"g/rgb16-565.bmp", "Image file conversion error."},  {"g/rgb32bf.bmp", "Image file conversion error."},
        {"g/rgb16bfdef.bmp", "Image file conversion error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clearShownBoxes();
        EXPECT_EQ(loadDibImage((SUITE + c.file).c_str()), nullptr);
        // Each failure shows exactly one box, captioned "Error" and with no icon.
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(shownBoxes()[0].text, c.message);
        EXPECT_EQ(shownBoxes()[0].caption, "Error");
        EXPECT_EQ(shownBoxes()[0].icon, BOX_ICON_NONE);
    }
}

// Every questionable and bad file either decodes or fails with exactly one of the decoder's messages.
TEST_F(DibSuite, QuestionableAndBadFilesDecodeOrFailCleanly) {
    // Files are visited in directory order. Every file in both folders must either decode with no
    // box or fail with exactly one box.
    for (const char* folder : {"q", "b"}) {
        for (const auto& entry : std::filesystem::directory_iterator(SUITE + folder)) {
            const std::string path = entry.path().string();
            SCOPED_TRACE(path);
            clearShownBoxes();
            RgbImage* image = loadDibImage(path.c_str());
            if (image) {
                EXPECT_TRUE(shownBoxes().empty());
                EXPECT_GT(image->width, 0);
                EXPECT_GT(image->height, 0);
                // Touch the whole buffer so a short allocation shows under the address sanitizer.
                unsigned sum = 0;
                // The loop bound is computed in size_t, so a large width times height cannot wrap
                // before the whole buffer is read.
                for (size_t i = 0; i < static_cast<size_t>(image->width) * image->height * 3; ++i)
                    sum += image->pixels[i];
                (void)sum;
                std::free(image->pixels);
                std::free(image);
            } else {
                // The failure must come from decoding. An open-failure text is not in
                // DECODER_MESSAGES, so it would fail this check.
                ASSERT_EQ(shownBoxes().size(), 1u);
                EXPECT_EQ(DECODER_MESSAGES.count(shownBoxes()[0].text), 1u) << shownBoxes()[0].text;
            }
        }
    }
}

TEST_F(DibImageTest, DecodesEveryHandBuiltForm) {
    // Three distinct channel values, so a swapped red and blue shows up in the expected rows.
    const uint8_t blue = 0x10, green = 0x20, red = 0x30;
    // 256 core entries: entry i is blue i, green 255 - i, red 7.
    Bytes coreTable;
    // Core palette entries are three bytes: blue, green, red. Index 0 gives RGB 7, 255, 0 and
    // index 255 gives RGB 7, 0, 255. These are the two pixels of the first case, followed by 2
    // bytes of row fill.
    for (int i = 0; i < 256; ++i) coreTable.u8(i).u8(255 - i).u8(7);
    // Five standard entries: entry i is blue 10 i, green 20 i, red 30 i, reserved 99.
    Bytes fiveEntries;
    // Standard entries are four bytes. Index 1 gives RGB 30, 20, 10 and index 4 gives RGB 120, 80,
    // 40. Indices at or past the colour count come out black, as index 5 does in the third case.
    for (int i = 0; i < 5; ++i) fiveEntries.u8(10 * i).u8(20 * i).u8(30 * i).u8(99);
    // 14 + 12 + 768 + 6 = 800. The file header points past the six 0xEE bytes, so the decoder must
    // take the pixels from the offset, not from straight after the table.
    const uint32_t coreOffset = 14 + 12 + 256 * 3 + 6; // six stray bytes between the table and the pixels

    // In the 1-bit case there is no colour count, so two entries are read: black, then white.
    // Bytes 0xA0 and 0x40 give bits 1010000001, so white lands at x = 0, 2 and 9. In the 4-bit
    // case, 0x21 then 0x00 gives indices 2, 1, 0.
    const struct {
        // In the 16-bit case, channel 1 becomes 8, 16 becomes 132 and 31 becomes 255. This matches
        // (v << 3) | (v >> 2); for example, 16 gives 128 | 4 = 132.
        const char* name;
        // The RLE8 case runs as follows. "2 1" paints two pixels of index 1. "0 3 2 3 4 0" is an
        // absolute run of three bytes plus one byte of padding, and its third pixel falls past
        // width 4. "0 0" ends row 0. "0 2 1 1" moves to x 1 of row 2. "1 3" paints one pixel of
        // index 3 there. "0 1" ends the bitmap. Row 1 stays black.
        std::vector<uint8_t> file;
        // In the RLE4 case, "3 0x12" paints nibbles 1, 2, 1. The absolute run "0 3 0x34 0x00" adds
        // 3 and 4, and its third nibble falls past width 5.
        int width, height;
        std::vector<uint8_t> rows; // red, green, blue, bottom row first
    } cases[] = {
        {"core header and file header, 8 bits",
         Bytes()
             .add(fileHeader(coreOffset))
             .add(coreHeader(2, 1, 8))
             .add(coreTable.data)
             .fill(6, 0xEE)
             .u8(0)
             .u8(255)
             .fill(2)
             .data,
         2,
         1,
         {7, 255, 0, 7, 0, 255}},
        {"24 bits three pixels wide, row fill skipped",
         Bytes()
             .add(fileHeader(54))
             .add(infoHeader(3, 2, 24))
             .u8(blue)
             .u8(green)
             .u8(red)
             .u8(1)
             .u8(2)
             .u8(3)
             .u8(4)
             .u8(5)
             .u8(6)
             .fill(3, 0xAB)
             .u8(7)
             .u8(8)
             .u8(9)
             .u8(10)
             .u8(11)
             .u8(12)
             .u8(13)
             .u8(14)
             .u8(15)
             .fill(3, 0xCD)
             .data,
         3,
         2,
         {red, green, blue, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13}},
        {"no file header, colours used 5: pixels right after five entries, index 5 is black",
         Bytes().add(infoHeader(4, 1, 8, 0, 5)).add(fiveEntries.data).u8(4).u8(1).u8(5).u8(0).data,
         4,
         1,
         {120, 80, 40, 30, 20, 10, 0, 0, 0, 0, 0, 0}},
        {"colours used counts only its low 16 bits",
         Bytes().add(infoHeader(1, 1, 8, 0, 0x10005)).add(fiveEntries.data).u8(2).fill(3).data,
         1,
         1,
         {60, 40, 20}},
        {"1 bit, most significant bit first",
         Bytes()
             .add(infoHeader(10, 1, 1))
             .u8(0)
             .u8(0)
             .u8(0)
             .u8(0)
             .u8(0xFF)
             .u8(0xFF)
             .u8(0xFF)
             .u8(0)
             .u8(0xA0)
             .u8(0x40)
             .fill(2)
             .data,
         10,
         1,
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
        {"4 bits, high nibble first",
         Bytes()
             .add(infoHeader(3, 1, 4, 0, 3))
             .u8(1)
             .u8(2)
             .u8(3)
             .u8(0)
             .u8(4)
             .u8(5)
             .u8(6)
             .u8(0)
             .u8(7)
             .u8(8)
             .u8(9)
             .u8(0)
             .u8(0x21)
             .u8(0x00)
             .fill(2)
             .data,
         3,
         1,
         {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"16 bits 5-5-5, each channel widened with its top bits",
         Bytes().add(infoHeader(2, 1, 16)).u16(0x7FFF).u16(1 << 10 | 16 << 5 | 31).data,
         2,
         1,
         {255, 255, 255, 8, 132, 255}},
        {"32 bits, the fourth byte ignored",
         Bytes().add(infoHeader(1, 1, 32)).u8(blue).u8(green).u8(red).u8(0x77).data,
         1,
         1,
         {red, green, blue}},
        {"top-down file becomes bottom row first with a positive height",
         Bytes().add(infoHeader(1, -2, 24)).u8(1).u8(2).u8(3).u8(0).u8(4).u8(5).u8(6).u8(0).data,
         1,
         2,
         {6, 5, 4, 3, 2, 1}},
        {"RLE8: runs, absolute run with padding, delta, end of line, pixels left black",
         Bytes()
             .add(infoHeader(4, 3, 8, 1, 5))
             .add(fiveEntries.data)
             .u8(2)
             .u8(1)
             .u8(0)
             .u8(3)
             .u8(2)
             .u8(3)
             .u8(4)
             .u8(0) // row 0: 1 1 | 2 3 4 clipped to width 4
             .u8(0)
             .u8(0) // end of line
             .u8(0)
             .u8(2)
             .u8(1)
             .u8(1) // delta right 1, up 1: row 2, x 1
             .u8(1)
             .u8(3)
             .u8(0)
             .u8(1)
             .data, // one pixel of 3, end of bitmap
         4,
         3,
         {30, 20, 10, 30, 20, 10, 60, 40, 20, 90, 60, 30, 0, 0, 0, 0, 0, 0,
          0,  0,  0,  0,  0,  0,  0,  0,  0,  90, 60, 30, 0, 0, 0, 0, 0, 0}},
        {"RLE4: alternating run nibbles and an odd absolute run",
         Bytes()
             .add(infoHeader(5, 1, 4, 2, 5))
             .add(fiveEntries.data)
             .u8(3)
             .u8(0x12)
             .u8(0)
             .u8(3)
             .u8(0x34)
             .u8(0x00)
             .u8(0)
             .u8(1)
             .data,
         5,
         1,
         {30, 20, 10, 60, 40, 20, 30, 20, 10, 90, 60, 30, 120, 80, 40}},
    };
    // All cases reuse one asset path, each overwriting the last, and clear the box list first so
    // only this case's messages count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearShownBoxes();
        writeAsset("data\\case.bmp", c.file);
        RgbImage* image = loadDibImage("data\\case.bmp");
        ASSERT_NE(image, nullptr) << (shownBoxes().empty() ? "" : shownBoxes()[0].text);
        int width = 0, height = 0;
        std::vector<uint8_t> rows = takeRows(image, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(rows, c.rows);
        EXPECT_TRUE(shownBoxes().empty());
    }
}

TEST_F(DibImageTest, BrokenFilesFailWithOneMessage) {
    // Each broken file must show exactly one box with the given text. An empty file is reported
    // with the open-failure text that names the path, not with a decoder message.
    const std::string conversion = "Image file conversion error.", unknown = "Unknown DIB file format.";
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        std::string message;
    } cases[] = {
        {"header size 108", Bytes().add(fileHeader(122)).add(infoHeader(1, 1, 24, 0, 0, 108)).fill(4).data, unknown},
        {"header size 124", Bytes().add(fileHeader(138)).add(infoHeader(1, 1, 24, 0, 0, 124)).fill(4).data, unknown},
        {"pixel data cut short", Bytes().add(fileHeader(54)).add(infoHeader(3, 2, 24)).fill(12 + 5).data, conversion},
        {"colour table past the end", Bytes().add(infoHeader(1, 1, 8, 0, 300)).fill(4 * 200).data, conversion},
        {"core colour table past the end", Bytes().add(coreHeader(1, 1, 8)).fill(3 * 255).data, conversion},
        {"information header cut short", Bytes().add(fileHeader(54)).add(infoHeader(1, 1, 24)).data, conversion},
        {"file header alone", fileHeader(14), conversion},
        {"pixel offset past the end", Bytes().add(fileHeader(4000)).add(infoHeader(1, 1, 24)).fill(4).data, conversion},
        {"bit fields", Bytes().add(infoHeader(1, 1, 16, 3)).u32(0xF800).u32(0x7E0).u32(0x1F).fill(4).data, conversion},
        {"2 bits per pixel", Bytes().add(infoHeader(1, 1, 2, 0, 4)).fill(16 + 4).data, conversion},
        {"zero width", Bytes().add(infoHeader(0, 1, 24)).fill(4).data, conversion},
        {"zero height", Bytes().add(infoHeader(1, 0, 24)).fill(4).data, conversion},
        {"run-length data without its end mark", Bytes().add(infoHeader(2, 1, 8, 1, 1)).fill(4).u8(2).u8(0).data,
         conversion},
        {"delta cut off by the end of file", Bytes().add(infoHeader(2, 1, 8, 1, 1)).fill(4).u8(0).u8(2).u8(1).data,
         conversion},
        {"RLE8 with 4 bits per pixel", Bytes().add(infoHeader(2, 1, 4, 1, 1)).fill(4).u8(0).u8(1).data, conversion},
        {"top-down RLE8", Bytes().add(infoHeader(2, -1, 8, 1, 1)).fill(4).u8(0).u8(1).data, conversion},
        {"too large to allocate", Bytes().add(infoHeader(0x7FFFFFFF, 0x7FFFFFFF, 8, 1, 1)).fill(4).u8(0).u8(1).data,
         "Out of memory."},
        // Found by fuzzing: 60 bytes of RLE4 asking for a picture of 1.2 GB.
        {"a few bytes asking for gigabytes", Bytes().add(infoHeader(262405, 1538, 4, 2, 1)).fill(4).u8(0).u8(1).data,
         "Out of memory."},
        {"empty file", {}, "Failed to open DIB file data\\case.bmp.\n"},
    };
    // The "too large" case, 0x7FFFFFFF squared, and the fuzzed case of 262405 by 1538 pixels at 3
    // bytes each (about 1.2 GB) must both report "Out of memory.". Neither may show a conversion
    // error or return a short buffer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearShownBoxes();
        writeAsset("data\\case.bmp", c.file);
        EXPECT_EQ(loadDibImage("data\\case.bmp"), nullptr);
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(shownBoxes()[0].text, c.message);
        EXPECT_EQ(shownBoxes()[0].caption, "Error");
        EXPECT_EQ(shownBoxes()[0].icon, BOX_ICON_NONE);
    }
}

// The open-failure text includes the path as given.
TEST_F(DibImageTest, OpenFailureNamesThePathWithinItsBoundedText) {
    EXPECT_EQ(loadDibImage("data\\absent.bmp"), nullptr);
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_EQ(shownBoxes()[0].text, "Failed to open DIB file data\\absent.bmp.\n");

    clearShownBoxes();
    // The message prefix, a 405-character folder and file name, and ".bmp.\n" come to well over
    // 255 characters. So the shown text is cut to exactly 255, and its trailing ".bmp.\n" is lost.
    const std::string longPath = "data\\" + std::string(400, 'x') + ".bmp";
    EXPECT_EQ(loadDibImage(longPath.c_str()), nullptr);
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_EQ(shownBoxes()[0].text.size(), 255u);
    EXPECT_EQ(shownBoxes()[0].text.rfind("Failed to open DIB file data\\xxx", 0), 0u);
}

TEST_F(DibImageTest, ErrorsAreSilentWhileSwitchedOff) {
    // With dibShowErrors false, neither a decode failure (header size 108) nor an open failure
    // shows a box. Both still return null.
    dibShowErrors = false;
    writeAsset("data\\bad.bmp", Bytes().add(infoHeader(1, 1, 24, 0, 0, 108)).data);
    EXPECT_EQ(loadDibImage("data\\bad.bmp"), nullptr);
    EXPECT_EQ(loadDibImage("data\\absent.bmp"), nullptr);
    // Restored before the check, so later tests in this process show errors again.
    dibShowErrors = true;
    EXPECT_TRUE(shownBoxes().empty());
}
