// The texture loader: extension dispatch, the JPEG and BMP branches, their failure boxes and the upload.
#include <gtest/gtest.h>

#include <cstring>

#include "asset_files.h"
#include "assets/texture_loader.h"
#include "gldouble/gl_double.h"

namespace {

// Each test starts from the asset folder fixture and an empty GL double, so call counts cover only
// that test's loads.
class TextureLoaderTest : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        gldouble::reset();
    }
    // Neither a texture name nor an upload was made.
    void expectNoTextureMade() {
        EXPECT_EQ(gldouble::countOf("glGenTextures"), 0u);
        EXPECT_EQ(gldouble::countOf("glTexImage2D"), 0u);
    }
    // Loaded as data\broken.jpg the file makes no texture and shows one box (with this text, when given);
    // the next texture loads as before.
    void expectRefused(const std::vector<uint8_t>& file, const std::string& text = "") {
        // Clears earlier boxes and GL calls, so the counts below cover only this failing load.
        clearShownBoxes();
        gldouble::reset();
        // The box text may quote this path; the too-large cases expect it.
        writeAsset("data\\broken.jpg", file);
        EXPECT_EQ(textureLoader.loadTexture("data\\broken.jpg"), 0u);
        expectNoTextureMade();
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(shownBoxes()[0].caption, "ERREUR");
        EXPECT_EQ(shownBoxes()[0].icon, BOX_ICON_WARNING);
        EXPECT_FALSE(shownBoxes()[0].text.empty());
        if (!text.empty()) {
            EXPECT_EQ(shownBoxes()[0].text, text);
        }
        // A valid JPEG loaded right after the failure must still work and show no box, so the box
        // count stays 1.
        writeAsset("data\\good.jpg", solidJpeg(8, 8, 10, 200, 10));
        EXPECT_NE(textureLoader.loadTexture("data\\good.jpg"), 0u);
        EXPECT_EQ(shownBoxes().size(), 1u);
    }
};

// Releases an image from loadJpeg: the pixel buffer first, then the struct that points to it.
void freeJpeg(JpegImage* image) {
    std::free(image->pixels);
    std::free(image);
}

} // namespace

TEST_F(TextureLoaderTest, DispatchesOnCaseSensitiveExtensionSubstrings) {
    writeAsset("data\\upper.JPG", solidJpeg(8, 8, 200, 0, 0));
    // Upper-case extensions and .png are unknown formats. Paths holding both substrings reach a
    // loader and are reported missing with the path as text. A missing .bmp shows no box at all.
    const struct {
        const char* path;
        const char* caption; // nullptr: no box
        const char* text;
    } cases[] = {
        {"data\\upper.JPG", "ERREUR", "le format de la texture n'est pas reconnu"},
        {"data\\upper.BMP", "ERREUR", "le format de la texture n'est pas reconnu"},
        {"data\\picture.png", "ERREUR", "le format de la texture n'est pas reconnu"},
        {"data\\both.bmp.jpg", "Fichier introuvable !", "data\\both.bmp.jpg"},
        {"data\\both.jpg.bmp", "Fichier introuvable !", "data\\both.jpg.bmp"},
        {"data\\missing.jpg", "Fichier introuvable !", "data\\missing.jpg"},
        {"data\\missing.bmp", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        clearShownBoxes();
        EXPECT_EQ(textureLoader.loadTexture(c.path), 0u);
        // A null caption means the load must fail silently.
        if (!c.caption) {
            EXPECT_TRUE(shownBoxes().empty());
            continue;
        }
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(shownBoxes()[0].caption, c.caption);
        EXPECT_EQ(shownBoxes()[0].text, c.text);
        EXPECT_EQ(shownBoxes()[0].icon, BOX_ICON_WARNING);
    }
    // None of the seven paths may make a texture.
    expectNoTextureMade();
}

// Both files hold JPEG data. x.jpg.bmp loading shows that the jpg substring wins over bmp whatever
// their order.
TEST_F(TextureLoaderTest, PathHoldingBothSubstringsLoadsAsJpeg) {
    writeAsset("data\\x.bmp.jpg", solidJpeg(4, 4, 0, 0, 250));
    writeAsset("data\\x.jpg.bmp", solidJpeg(4, 4, 0, 250, 0));
    EXPECT_NE(textureLoader.loadTexture("data\\x.bmp.jpg"), 0u);
    EXPECT_NE(textureLoader.loadTexture("data\\x.jpg.bmp"), 0u);
    EXPECT_TRUE(shownBoxes().empty());
}

// An odd width gives rows of 9 bytes, which only upload whole with an unpack alignment of 1.
TEST_F(TextureLoaderTest, UploadsWithTightRowsAndLeavesTheTextureBound) {
    // 3 pixels × 3 bytes gives 9-byte rows, not a multiple of 4.
    writeAsset("data\\odd.jpg", solidJpeg(3, 5, 250, 10, 10));
    GLuint name = textureLoader.loadTexture("data\\odd.jpg");
    ASSERT_NE(name, 0u);
    // The exact order: name, bind, two filters, alignment, upload. Nothing is unbound afterwards.
    EXPECT_EQ(gldouble::names(), (std::vector<std::string>{"glGenTextures", "glBindTexture", "glTexParameteri",
                                                           "glTexParameteri", "glPixelStorei", "glTexImage2D"}));
    const std::vector<GlCall>& calls = gldouble::calls();
    EXPECT_EQ(calls[1].args, (std::vector<double>{GL_TEXTURE_2D, double(name)}));
    EXPECT_EQ(calls[2].args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}));
    EXPECT_EQ(calls[3].args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}));
    EXPECT_EQ(calls[4].args, (std::vector<double>{GL_UNPACK_ALIGNMENT, 1}));
    const std::vector<double>& upload = calls[5].args;
    // Target, level 0, 3 components, width 3, height 5, border 0, RGB bytes.
    EXPECT_EQ(std::vector<double>(upload.begin(), upload.begin() + 8),
              (std::vector<double>{GL_TEXTURE_2D, 0, 3, 3, 5, 0, GL_RGB, GL_UNSIGNED_BYTE}));
    // JPEG is lossy, so colours are checked to within 3.
    EXPECT_NEAR(upload[8], 250, 3);
    EXPECT_NEAR(upload[9], 10, 3);
    EXPECT_NEAR(upload[10], 10, 3);
    EXPECT_EQ(gldouble::state().boundTexture, name);
    EXPECT_EQ(gldouble::state().unpackAlignment, 1);
    EXPECT_TRUE(shownBoxes().empty());
}

// Nothing is cached: each load makes a new name and repeats the upload with identical arguments,
// including pixel data.
TEST_F(TextureLoaderTest, SameFileTwiceGivesTwoNamesWithTheSameImage) {
    writeAsset("data\\twice.jpg", solidJpeg(16, 8, 30, 140, 220));
    GLuint first = textureLoader.loadTexture("data\\twice.jpg");
    GLuint second = textureLoader.loadTexture("data\\twice.jpg");
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    std::vector<GlCall> uploads = gldouble::callsNamed("glTexImage2D");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].args, uploads[1].args);
    EXPECT_EQ(gldouble::state().boundTexture, second);
}

TEST_F(TextureLoaderTest, JpegRowsArriveTopRowFirst) {
    // Top half red, bottom half blue, 8 pixels wide.
    writeAsset("data\\halves.jpg", makeJpeg(8, 16, 3, JCS_RGB, [](int, int y, int c) {
                   // Channel 0 is 255 for y < 8, channel 2 is 255 for y ≥ 8, and channel 1 is
                   // always 0.
                   return static_cast<uint8_t>((y < 8) == (c == 0) && c != 1 ? 255 : 0);
               }));
    JpegImage* image = textureLoader.loadJpeg("data\\halves.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 16);
    // 8 pixels × 3 bytes.
    EXPECT_EQ(image->rowLength, 24);
    const unsigned char* top = image->pixels;
    // The last of 16 rows starts at 15 × 24 bytes.
    const unsigned char* bottom = image->pixels + 15 * 24;
    EXPECT_GT(top[0], 240);
    EXPECT_LT(top[2], 15);
    EXPECT_LT(bottom[0], 15);
    EXPECT_GT(bottom[2], 240);
    freeJpeg(image);
}

TEST_F(TextureLoaderTest, GreyscaleJpegConvertsToThreeBytesAPixel) {
    // One grey component per pixel, value 90.
    writeAsset("data\\grey.jpg", makeJpeg(5, 3, 1, JCS_GRAYSCALE, [](int, int, int) { return uint8_t(90); }));
    JpegImage* image = textureLoader.loadJpeg("data\\grey.jpg");
    ASSERT_NE(image, nullptr);
    // 5 pixels × 3 bytes after conversion. All 3 rows (45 bytes) are checked below.
    EXPECT_EQ(image->rowLength, 15);
    for (int i = 0; i < 15 * 3; ++i) ASSERT_NEAR(image->pixels[i], 90, 2) << "byte " << i;
    freeJpeg(image);
    EXPECT_TRUE(shownBoxes().empty());
}

// Fatal libjpeg errors become a failed load with the library's message; start-up goes on with the next file.
TEST_F(TextureLoaderTest, FatallyBrokenJpegIsAFailedLoadWithTheLibraryMessage) {
    std::vector<uint8_t> good = solidJpeg(8, 8, 10, 200, 10);
    std::vector<uint8_t> cmyk = makeJpeg(8, 8, 4, JCS_CMYK, [](int, int, int c) { return uint8_t(40 * c); });
    // Keeps only the first two bytes of a valid file and appends a short header fragment.
    std::vector<uint8_t> badHeader(good.begin(), good.begin() + 2);
    badHeader.insert(badHeader.end(), {0xFF, 0xC0, 0x00, 0x03, 0x01, 0x02, 0x03});
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty file", {}},
        {"not a JPEG", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"corrupt frame header", badHeader},
        {"CMYK", cmyk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must leave no texture and exactly one warning box; its text only has to be
        // non-empty.
        expectRefused(c.file);
    }
}

// A progressive file needs the whole image's coefficients in memory before the first row comes out: a few
// bytes declaring a huge picture must be refused from the header, or by the cap on the library's memory.
TEST_F(TextureLoaderTest, JpegTooLargeIsRefusedAsTooLargeBeforeItIsDecoded) {
    std::vector<uint8_t> progressive = makeJpeg(
        16, 16, 3, JCS_RGB, [](int x, int y, int c) { return static_cast<uint8_t>(x * 9 + y * 5 + c * 70); }, true);
    std::vector<uint8_t> baseline = solidJpeg(16, 16, 30, 60, 90);
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* size;
    } cases[] = {
        {"progressive, 30000 x 30000", withDeclaredSize(progressive, 30000, 30000), "30000 x 30000"},
        {"baseline, 60000 x 60000: too large to upload", withDeclaredSize(baseline, 60000, 60000), "60000 x 60000"},
        {"progressive, 6000 x 6000: small enough a picture, too many coefficients",
         withDeclaredSize(progressive, 6000, 6000), "6000 x 6000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Example: "data\broken.jpg : image trop grande (30000 x 30000 pixels)".
        expectRefused(c.file, std::string("data\\broken.jpg : image trop grande (") + c.size + " pixels)");
    }
}

TEST_F(TextureLoaderTest, JpegCutShortWarnsAndStillMakesTheTexture) {
    std::vector<uint8_t> whole =
        makeJpeg(64, 64, 3, JCS_RGB, [](int x, int y, int c) { return static_cast<uint8_t>(x * 7 + y * 13 + c * 50); });
    // Cut halfway through the scan data, after every header.
    size_t scan = 0;
    while (scan + 1 < whole.size() && !(whole[scan] == 0xFF && whole[scan + 1] == 0xDA)) ++scan;
    ASSERT_LT(scan + 1, whole.size());
    // Keeps the bytes up to halfway between that marker and the end of the file.
    writeAsset("data\\cut.jpg", std::vector<uint8_t>(whole.begin(), whole.begin() + (scan + whole.size()) / 2));
    // The library's warning goes to stderr, not to a box.
    testing::internal::CaptureStderr();
    GLuint name = textureLoader.loadTexture("data\\cut.jpg");
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_NE(warnings.find("Premature end of JPEG file"), std::string::npos) << warnings;
    std::vector<GlCall> uploads = gldouble::callsNamed("glTexImage2D");
    ASSERT_EQ(uploads.size(), 1u);
    // The texture still gets the full 64 × 64 size.
    EXPECT_EQ(uploads[0].args[3], 64);
    EXPECT_EQ(uploads[0].args[4], 64);
}

// The BMP branch hands the decoder's bottom-up rows to the same upload.
TEST_F(TextureLoaderTest, BmpUploadsBottomRowFirst) {
    // Pixel data offset 54 is a 14-byte file header plus a 40-byte info header. Each 3-byte BGR
    // pixel is padded to a 4-byte row.
    writeAsset("data\\pic.bmp", Bytes()
                                    .add(fileHeader(54))
                                    .add(infoHeader(1, 2, 24))
                                    .u8(3)
                                    .u8(2)
                                    .u8(1)
                                    .u8(0) // bottom row: red 1, green 2, blue 3
                                    .u8(6)
                                    .u8(5)
                                    .u8(4)
                                    .u8(0)
                                    .data);
    GLuint name = textureLoader.loadTexture("data\\pic.bmp");
    ASSERT_NE(name, 0u);
    std::vector<GlCall> uploads = gldouble::callsNamed("glTexImage2D");
    ASSERT_EQ(uploads.size(), 1u);
    // From width on: 1, 2, border 0, then the first pixel recorded is the bottom row's, in R, G, B
    // order.
    EXPECT_EQ(std::vector<double>(uploads[0].args.begin() + 3, uploads[0].args.end()),
              (std::vector<double>{1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, 1, 2, 3}));
    EXPECT_EQ(gldouble::state().boundTexture, name);
}

TEST_F(TextureLoaderTest, UndecodableBmpShowsOnlyTheDecoderMessage) {
    // The 124-byte info header puts pixel data at 14 + 124 = 138.
    writeAsset("data\\v5.bmp", Bytes().add(fileHeader(138)).add(infoHeader(1, 1, 24, 0, 0, 124)).fill(4).data);
    EXPECT_EQ(textureLoader.loadTexture("data\\v5.bmp"), 0u);
    ASSERT_EQ(shownBoxes().size(), 1u);
    // Only the decoder's own box appears; the loader adds no "ERREUR" box on top.
    EXPECT_EQ(shownBoxes()[0].caption, "Error");
    EXPECT_EQ(shownBoxes()[0].text, "Unknown DIB file format.");
    expectNoTextureMade();
    EXPECT_EQ(textureLoader.loadBmp(nullptr), nullptr);
}
