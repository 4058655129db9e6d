// Small asset fixtures built by the tests themselves: a scratch data folder, BMP bytes and JPEGs from libjpeg.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/files.h"
#include "tests/doubles/box_recorder.h"

// A fresh data folder per test; asset paths ("data\\x.jpg") resolve inside it.
class AssetFolderTest : public ::testing::Test {
protected:
    // Creates a folder of its own under /tmp for each test, with data and Font inside it, and
    // points the data directory there before anything else runs. A failed mkdtemp stops SetUp
    // before the data directory is changed.
    void SetUp() override {
        // mkdtemp rewrites the six X characters in this array in place, so the array must be
        // writable, and afterwards it holds the path that was created.
        char pattern[] = "/tmp/wabbalon-assets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder / "data");
        std::filesystem::create_directories(folder / "Font");
        setDataDir(folder.string());
        // Boxes recorded by an earlier test in the same process would otherwise still count as
        // shown in this one.
        clearShownBoxes();
    }
    // The data directory is reset before the folder is removed, so nothing after the test resolves
    // asset paths into a folder that no longer exists.
    void TearDown() override {
        setDataDir("");
        std::filesystem::remove_all(folder);
    }
    // Writes bytes at an asset path written the demo's way, with backslashes.
    void writeAsset(const std::string& path, const std::vector<uint8_t>& bytes) {
        // Only data and Font exist under the folder, so a path into any other subfolder fails to
        // open and the assertion below reports it.
        FILE* file = std::fopen(assetPath(path.c_str()).c_str(), "wb");
        // A fatal assertion in a void helper returns from writeAsset only; the calling test goes
        // on.
        ASSERT_NE(file, nullptr) << path;
        // An empty vector leaves a zero-length file, which tests can use as an empty asset.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    void writeText(const std::string& path, const std::string& text) {
        writeAsset(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::filesystem::path folder;
};

// Little-endian byte builder for BMP fixtures.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& u8(unsigned v) {
        data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Low byte first: 0x1234 is written as 0x34, 0x12.
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
    // Low half first, so 0x11223344 is written as 44 33 22 11.
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& add(const std::vector<uint8_t>& more) {
        data.insert(data.end(), more.begin(), more.end());
        return *this;
    }
    Bytes& fill(size_t n, uint8_t v = 0) {
        data.insert(data.end(), n, v);
        return *this;
    }
};

// The 14-byte BMP file header: "BM", a file size left at zero, a zero reserved word, then where
// the pixels start, for example 54 for these 14 bytes plus a 40-byte info header and no palette.
inline std::vector<uint8_t> fileHeader(uint32_t pixelOffset) {
    return Bytes().u8('B').u8('M').u32(0).u32(0).u32(pixelOffset).data;
}

inline std::vector<uint8_t> infoHeader(int32_t width, int32_t height, unsigned bits, uint32_t compression = 0,
                                       uint32_t coloursUsed = 0, uint32_t size = 40) {
    Bytes b;
    // A negative height cast to uint32_t keeps its two's complement bits, so -2 is written as FE
    // FF FF FF.
    b.u32(size).u32(static_cast<uint32_t>(width)).u32(static_cast<uint32_t>(height)).u16(1).u16(bits);
    b.u32(compression).u32(0).u32(2835).u32(2835).u32(coloursUsed).u32(0);
    // A size above 40 pads the header with zeros, so size 108 gives the 40 bytes of fields
    // followed by 68 zero bytes.
    return b.fill(size - 40).data;
}

inline std::vector<uint8_t> coreHeader(unsigned width, unsigned height, unsigned bits) {
    // The 12-byte core header: its size, 16-bit width and height, one plane and the bit count.
    return Bytes().u32(12).u16(width).u16(height).u16(1).u16(bits).data;
}

// libjpeg's compressor at the highest quality; pixel(x, y, channel) gives each sample, row 0 on top.
inline std::vector<uint8_t> makeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                     const std::function<uint8_t(int, int, int)>& pixel, bool progressive = false) {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the output buffer itself; out and size are only valid after
    // jpeg_finish_compress.
    jpeg_mem_dest(&compressor, &out, &size);
    compressor.image_width = width;
    compressor.image_height = height;
    compressor.input_components = components;
    compressor.in_color_space = space;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 100, TRUE);
    if (progressive) jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    // One row of width times components samples is reused for every scanline, interleaved as x *
    // components + c.
    std::vector<uint8_t> row(static_cast<size_t>(width) * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) row[x * components + c] = pixel(x, y, c);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    // The bytes are copied out before the buffer libjpeg allocated is released with free.
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

inline std::vector<uint8_t> solidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    return makeJpeg(width, height, 3, JCS_RGB, [=](int, int, int c) { return c == 0 ? r : c == 1 ? g : b; });
}

// The same JPEG with its frame header (baseline or progressive) announcing another size over the same data.
inline std::vector<uint8_t> withDeclaredSize(std::vector<uint8_t> jpeg, unsigned width, unsigned height) {
    // Looks for a baseline (FF C0) or progressive (FF C2) frame marker; after the marker come a
    // 2-byte length and a 1-byte precision, so height sits at i+5..i+6 and width at i+7..i+8, both
    // big-endian, and i + 8 < size keeps them in range. A width of 300 becomes 0x01, 0x2C.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height & 0xFF);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width & 0xFF);
            // Only the first frame header found is changed.
            break;
        }
    return jpeg;
}
