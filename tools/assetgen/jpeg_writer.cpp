// Writes images through libjpeg's compressor with fixed settings, so the bytes are the same on every run.
#include "tools/assetgen/jpeg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

// Each float is clamped to 0..1, scaled by 255 and rounded to nearest, so 0.5 gives 127.5 and then
// 128, 1.3 gives 255 and -0.2 gives 0; byte order stays three per pixel, rows top first, which is
// the layout the scanline loop indexes.
static std::vector<unsigned char> toBytes(const Image& image) {
    std::vector<unsigned char> bytes(image.rgb.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(image.rgb[i], 0.0f, 1.0f) * 255.0f));
    return bytes;
}

bool writeJpeg(const std::string& path, const Image& image, int quality) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = toBytes(image);

    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    // With libjpeg's standard error manager a fatal compressor error exits the program, so false
    // comes back only from failures to open, flush or close the file.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = static_cast<JDIMENSION>(image.width);
    compressor.image_height = static_cast<JDIMENSION>(image.height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    // Full-resolution chroma keeps thin coloured lettering and sprite rims clean.
    for (int c = 0; c < 3; ++c) {
        compressor.comp_info[c].h_samp_factor = 1;
        compressor.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        // Row n starts at n * width * 3 bytes; next_scanline advances by the rows each call
        // accepts.
        JSAMPROW row = &bytes[static_cast<size_t>(compressor.next_scanline) * static_cast<size_t>(image.width) * 3];
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    // Close runs even when the flush failed, so the handle is always released, and ok is true only
    // if both succeeded.
    bool ok = std::fflush(file) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "%s: write failed\n", path.c_str());
    return ok;
}
