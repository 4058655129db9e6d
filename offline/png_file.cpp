// Writes 8-bit RGB PNG files with libpng.
#include "offline/png_file.h"

#include <png.h>

#include <cstdio>

#include "platform/system.h"

// Encodes the caller's top-row-first RGB buffer as an 8-bit non-interlaced PNG, one row at a time;
// returns false when the file cannot be opened, libpng cannot be set up, libpng reports an error
// or closing fails.
bool writePng(const char* path, int width, int height, const unsigned char* rgb) {
    FILE* file = openFile(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error later longjmps back here, so this one branch frees both structs and the file
    // on every failure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
