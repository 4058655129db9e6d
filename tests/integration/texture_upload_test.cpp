// Textures uploaded into a real GL context: rows of an odd width arrive whole, in the decoder's row order.
#include <gtest/gtest.h>

#include "app/window.h"
#include "assets/texture_loader.h"
#include "tests/unit/asset_files.h"

namespace {

// The demo window is opened after the asset folder exists and closed before it is removed, so the
// two set-ups unwind in reverse order.
class TextureUploadTest : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        fullscreenFlag = false;
        ASSERT_EQ(openDemoWindow(), 1);
    }
    void TearDown() override {
        closeDemoWindow();
        AssetFolderTest::TearDown();
    }
    // Reads level 0 of whichever texture is bound; the pack alignment is 1 because a 3-pixel row
    // is 9 bytes, not a multiple of four.
    std::vector<uint8_t> readBack(int width, int height) {
        std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }
};

} // namespace

TEST_F(TextureUploadTest, ThreePixelWideRowsArriveWhole) {
    // A 3x2, 24-bit BMP whose 9-byte rows are padded with three 0xEE bytes to 12; pixels are
    // stored blue first, so 3,2,1 must read back as 1,2,3 and the padding must never reach the
    // texture.
    writeAsset("data\\odd.bmp", Bytes()
                                    .add(fileHeader(54))
                                    .add(infoHeader(3, 2, 24))
                                    .u8(3)
                                    .u8(2)
                                    .u8(1)
                                    .u8(6)
                                    .u8(5)
                                    .u8(4)
                                    .u8(9)
                                    .u8(8)
                                    .u8(7)
                                    .fill(3, 0xEE)
                                    .u8(12)
                                    .u8(11)
                                    .u8(10)
                                    .u8(15)
                                    .u8(14)
                                    .u8(13)
                                    .u8(18)
                                    .u8(17)
                                    .u8(16)
                                    .fill(3, 0xEE)
                                    .data);
    // loadTexture must return a nonzero name and leave that texture bound, which is what readBack
    // then reads.
    GLuint name = textureLoader.loadTexture("data\\odd.bmp");
    ASSERT_NE(name, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), name);
    EXPECT_EQ(readBack(3, 2), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureUploadTest, JpegTopRowBecomesTextureRowZero) {
    // Top 8 rows are pure red and the bottom 8 pure blue; JPEG is lossy, hence the margins of 240
    // and 15.
    writeAsset("data\\halves.jpg", makeJpeg(5, 16, 3, JCS_RGB, [](int, int y, int c) {
                   return static_cast<uint8_t>(c == (y < 8 ? 0 : 2) ? 255 : 0);
               }));
    ASSERT_NE(textureLoader.loadTexture("data\\halves.jpg"), 0u);
    std::vector<uint8_t> texels = readBack(5, 16);
    EXPECT_GT(texels[0], 240); // row 0: red, the top of the picture
    EXPECT_LT(texels[2], 15);
    // 15 * 5 * 3 is the first texel of row 15, the bottom of the picture.
    EXPECT_LT(texels[15 * 5 * 3], 15); // row 15: blue
    EXPECT_GT(texels[15 * 5 * 3 + 2], 240);
}
