// Windows bitmap decoding without GDI: the file is read whole, its header converted to the 40-byte form,
// and the pixel data converted through it into a 24-bit surface that is then repacked as red, green, blue.
#include "assets/dib_image.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/system.h"

// Set to false, every failure of loadDibImage returns null without a box.
bool dibShowErrors = true;

static const char* const OUT_OF_MEMORY = "Out of memory.";
static const char* const UNKNOWN_FORMAT = "Unknown DIB file format.";
static const char* const CONVERSION_ERROR = "Image file conversion error.";

// Byte sizes of the two header forms this decoder accepts (core and info) and of the optional file
// header that starts with "BM".
enum { CORE_HEADER_SIZE = 12, INFO_HEADER_SIZE = 40, FILE_HEADER_SIZE = 14 };
// Values of the info header's compression field; a core header always gets COMPRESSION_NONE.
enum { COMPRESSION_NONE = 0, COMPRESSION_RLE8 = 1, COMPRESSION_RLE4 = 2 };

// What the conversion reads of the converted 40-byte header.
struct InfoHeader {
    int32_t width;
    int32_t height; // negative for a file stored top row first
    uint16_t bitCount;
    uint32_t compression;
};

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<uint8_t[], FreeBlock>;

// Little-endian reads at any byte offset.
static uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The last byte is widened before the shift so that moving it into the top bits stays within
// unsigned arithmetic.
static uint32_t readU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Takes the used-colours field at offset 32 of an info header when it is nonzero, cut to 16 bits;
// otherwise the full palette for 1, 4 or 8 bits and 0 for deeper pixels, so an 8-bit file with the
// field 0 gets 256 entries.
static uint32_t dibColorCount(const uint8_t* header) {
    bool core = readU32(header) == CORE_HEADER_SIZE;
    uint16_t bitCount = readU16(header + (core ? 10 : 14));
    if (!core && readU32(header + 32) != 0) return readU32(header + 32) & 0xFFFF;
    return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

// Indices past the colour table stay black, as the zero-filled surface holds them.
static void putIndex(uint8_t* bgr, const uint8_t* colours, uint32_t count, uint32_t index) {
    if (index < count) std::memcpy(bgr, colours + index * 4, 3);
}

// Copies the top bits into the low three so the range reaches 255: 31 gives 248 | 7 = 255, 16
// gives 128 | 4 = 132.
static uint8_t expandFiveBits(unsigned v) { return static_cast<uint8_t>(v << 3 | v >> 2); }

static void convertRow(const uint8_t* src, uint8_t* bgr, const InfoHeader& info, const uint8_t* colours,
                       uint32_t count) {
    // Writes width pixels into one surface row as blue, green, red; the surface keeps the file's
    // byte order until the final repack.
    for (int32_t x = 0; x < info.width; ++x, bgr += 3) {
        switch (info.bitCount) {
        // The leftmost pixel is the high bit: x = 0 reads bit 7 of byte 0, and x = 9 reads bit 6
        // of byte 1.
        case 1: putIndex(bgr, colours, count, src[x >> 3] >> (7 - (x & 7)) & 1); break;
        // Two pixels a byte, the even one in the high nibble.
        case 4: putIndex(bgr, colours, count, src[x >> 1] >> (x & 1 ? 0 : 4) & 15); break;
        case 8: putIndex(bgr, colours, count, src[x]); break;
        case 16: {
            // Five bits each, with blue in the lowest five.
            unsigned v = readU16(src + 2 * x);
            bgr[0] = expandFiveBits(v & 31);
            bgr[1] = expandFiveBits(v >> 5 & 31);
            bgr[2] = expandFiveBits(v >> 10 & 31);
            break;
        }
        case 24: std::memcpy(bgr, src + 3 * x, 3); break;
        // 32-bit pixels keep their first three bytes, which are already blue, green, red.
        default: std::memcpy(bgr, src + 4 * x, 3); break;
        }
    }
}

static bool convertUncompressed(const InfoHeader& info, const uint8_t* colours, uint32_t count, const uint8_t* data,
                                size_t available, uint8_t* surface, size_t stride, int64_t rows) {
    if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 16 && info.bitCount != 24 &&
        info.bitCount != 32)
        return false;
    // File rows are padded to 32 bits: 24 bits at width 5 is 120 bits, rounded up to 4 words or 16
    // bytes.
    const uint64_t fileStride = (static_cast<uint64_t>(info.bitCount) * info.width + 31) / 32 * 4;
    // Dividing instead of multiplying rows by the stride cannot overflow; fileStride is at least 4
    // because width is positive.
    if (available / fileStride < static_cast<uint64_t>(rows)) return false;
    for (int64_t row = 0; row < rows; ++row) {
        // The surface is bottom-up whatever the file's order.
        int64_t surfaceRow = info.height < 0 ? rows - 1 - row : row;
        convertRow(data + row * fileStride, surface + surfaceRow * stride, info, colours, count);
    }
    return true;
}

// Runs, end-of-line, end-of-bitmap, delta and absolute runs; pixels placed outside the picture are dropped.
// Data that ends before the end-of-bitmap mark is a short file.
static bool convertRunLength(const InfoHeader& info, const uint8_t* colours, uint32_t count, const uint8_t* data,
                             size_t available, uint8_t* surface, size_t stride, int64_t rows) {
    const bool fourBit = info.compression == COMPRESSION_RLE4;
    // Run-length data must be stored bottom row first and its bit depth must match the
    // compression: 4 for RLE4, 8 for RLE8.
    if (info.height < 0 || info.bitCount != (fourBit ? 4 : 8)) return false;
    int64_t x = 0, y = 0;
    // x and y only grow, so a bounds check above is enough; pixels past the row or past the last
    // row are counted but not stored.
    auto put = [&](uint32_t index) {
        if (x < info.width && y < rows) putIndex(surface + y * stride + x * 3, colours, count, index);
        ++x;
    };
    size_t p = 0;
    while (p + 2 <= available) {
        const uint8_t n = data[p], code = data[p + 1];
        p += 2;
        if (n != 0) {
            // An encoded run of n pixels repeats one byte; in RLE4 it alternates its high and low
            // nibble.
            for (int i = 0; i < n; ++i) put(fourBit ? (i & 1 ? code & 15 : code >> 4) : code);
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (p + 2 > available) return false;
            x += data[p];
            y += data[p + 1];
            p += 2;
        } else {
            // In RLE4 code pixels take half as many bytes, rounded up: code 5 reads 3 bytes and
            // moves p by 4.
            const size_t bytes = fourBit ? (code + 1u) / 2 : code;
            if (p + bytes > available) return false;
            for (int i = 0; i < code; ++i) put(fourBit ? data[p + (i >> 1)] >> (i & 1 ? 0 : 4) & 15 : data[p + i]);
            p += (bytes + 1) & ~static_cast<size_t>(1); // absolute runs are padded to 16 bits
        }
    }
    return false;
}

// Decodes a mapped file; on failure returns null and names the message to show.
static RgbImage* decodeDib(const uint8_t* file, size_t size, const char*& message) {
    // The default for any structural failure below; the format and memory failures overwrite it.
    message = CONVERSION_ERROR;
    // A file without the "BM" file header is read as a bare DIB whose header starts at byte 0.
    const bool fileHeader = size >= 2 && file[0] == 'B' && file[1] == 'M';
    size_t headerStart = fileHeader ? FILE_HEADER_SIZE : 0;
    // The header's size field must be readable before its form can be chosen.
    if (size < headerStart + 4) return nullptr;
    const uint8_t* header = file + headerStart;
    const uint32_t headerSize = readU32(header);
    if (headerSize != CORE_HEADER_SIZE && headerSize != INFO_HEADER_SIZE) {
        message = UNKNOWN_FORMAT;
        return nullptr;
    }
    // The chosen header must fit whole in the file.
    if (size - headerStart < headerSize) return nullptr;

    // The converted colour table: blue, green, red, reserved per entry.
    const uint32_t count = dibColorCount(header);
    // The 4 spare bytes keep the allocation nonzero when the count is 0. The count is at most
    // 65535, so count * 4 cannot overflow.
    Block colours(static_cast<uint8_t*>(std::malloc(count * 4 + 4)));
    if (!colours) {
        message = OUT_OF_MEMORY;
        return nullptr;
    }
    const bool core = headerSize == CORE_HEADER_SIZE;
    const size_t entrySize = core ? 3 : 4;
    const size_t tableStart = headerStart + headerSize;
    if ((size - tableStart) / entrySize < count) return nullptr;
    InfoHeader info;
    if (core) {
        // Core headers store width and height as unsigned 16-bit values, so they are never
        // negative there.
        info = {readU16(header + 4), readU16(header + 6), readU16(header + 10), COMPRESSION_NONE};
        for (uint32_t i = 0; i < count; ++i) {
            std::memcpy(&colours[i * 4], file + tableStart + i * 3, 3);
            colours[i * 4 + 3] = 0;
        }
    } else {
        info = {static_cast<int32_t>(readU32(header + 4)), static_cast<int32_t>(readU32(header + 8)),
                readU16(header + 14), readU32(header + 16)};
        std::memcpy(colours.get(), file + tableStart, count * 4);
    }
    // With a file header the pixel offset is read from byte 10 of it; without one the pixels
    // follow the table directly.
    const size_t dataStart = fileHeader ? readU32(file + 10) : tableStart + count * entrySize;
    // A dataStart equal to size leaves no data, which both converters then refuse.
    if (info.width <= 0 || info.height == 0 || dataStart > size) return nullptr;

    // Negating in 64 bits keeps the smallest int32 height from overflowing.
    const int64_t rows = info.height < 0 ? -static_cast<int64_t>(info.height) : info.height;
    const uint64_t outputSize = static_cast<uint64_t>(info.width) * rows * 3;
    // Surface rows are padded to 4 bytes: width 5 gives 15 bytes, stored in 16.
    const size_t stride = (static_cast<size_t>(info.width) * 3 + 3) & ~static_cast<size_t>(3);
    // Zero-filled so that pixels a run-length file never places, and out-of-table indices, stay
    // black; sizes above MAX_IMAGE_BYTES are refused as out of memory.
    Block surface(outputSize <= MAX_IMAGE_BYTES ? static_cast<uint8_t*>(std::calloc(stride * rows, 1)) : nullptr);
    if (!surface) {
        message = OUT_OF_MEMORY;
        return nullptr;
    }
    bool converted = info.compression == COMPRESSION_NONE
                         ? convertUncompressed(info, colours.get(), count, file + dataStart, size - dataStart,
                                               surface.get(), stride, rows)
                     : info.compression == COMPRESSION_RLE8 || info.compression == COMPRESSION_RLE4
                         ? convertRunLength(info, colours.get(), count, file + dataStart, size - dataStart,
                                            surface.get(), stride, rows)
                         : false;
    if (!converted) return nullptr;

    Block pixels(static_cast<uint8_t*>(std::malloc(outputSize)));
    // The image record is allocated only after the pixels succeed; on any failure the Block frees
    // whatever was allocated.
    RgbImage* image = pixels ? static_cast<RgbImage*>(std::malloc(sizeof(RgbImage))) : nullptr;
    if (!image) {
        message = OUT_OF_MEMORY;
        return nullptr;
    }
    uint8_t* out = pixels.get();
    // Swaps each pixel to red, green, blue and drops the row padding, so output rows are exactly
    // width * 3 bytes, which is outputSize in total.
    for (int64_t row = 0; row < rows; ++row) {
        const uint8_t* bgr = surface.get() + row * stride;
        for (int32_t x = 0; x < info.width; ++x, bgr += 3, out += 3) {
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    }
    // Rows are bottom-up now even for a top-down file, so the height is kept positive.
    *image = {info.width, static_cast<int32_t>(rows), pixels.release()};
    return image;
}

RgbImage* loadDibImage(const char* path) {
    const char* message = nullptr;
    RgbImage* image = nullptr;
    std::vector<unsigned char> file;
    // When the file cannot be read, message stays null, and the box below then names the path.
    if (readWholeFile(assetPath(path), file)) image = decodeDib(file.data(), file.size(), message);
    if (image || !dibShowErrors) return image;
    char text[256];
    if (!message) {
        std::snprintf(text, sizeof text, "Failed to open DIB file %s.\n", path);
        message = text;
    }
    showMessageBox(message, "Error", BOX_ICON_NONE);
    return nullptr;
}
