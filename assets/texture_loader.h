// Turns one JPEG or BMP file into one GL texture object; the only place the demo creates textures.
#pragma once
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "common/types.h"
#include "platform/gl.h"

// Row 0 is the top row of the picture; rows of exactly rowLength bytes, red, green, blue.
struct JpegImage {
    int32_t rowLength, width, height;
    unsigned char* pixels;
};

class TextureLoader {
public:
    TextureLoader();
    virtual ~TextureLoader();
    // 0 when no texture was made; a new texture is left bound to GL_TEXTURE_2D.
    GLuint loadTexture(const char* path);
    JpegImage* loadJpeg(const char* path);
    void decodeJpeg(jpeg_decompress_struct* decompressor, JpegImage* image);
    RgbImage* loadBmp(const char* path);

private:
    unsigned char* buffer;
    int32_t unusedCount;
};

extern TextureLoader textureLoader;
