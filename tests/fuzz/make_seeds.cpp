// Writes the fuzz targets' seed corpora from the tests' own fixtures: small BMPs of every supported form,
// JPEGs of each colour space, point clouds in their layouts, short MP3s, and the inputs fuzzing found.
#include <filesystem>
#include <fstream>

#include "../unit/asset_files.h"
#include "../unit/audio_fixture.h"

namespace fs = std::filesystem;

// Writes the whole vector in binary mode, replacing any file already at path; the stream is a
// temporary, so it is flushed and closed at the end of this one statement.
static void save(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Text seeds go through the binary write too, so "\r\n" reaches the file exactly as written on
// every platform, which the CRLF point cloud depends on.
static void save(const fs::path& path, const std::string& text) {
    save(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Each entry is four bytes, the last always zero, and the values differ from entry to entry: entry
// 2 gives 80, 195, 14, 0. No byte wraps for up to six entries, and the seeds ask for at most five.
static std::vector<uint8_t> palette(int entries) {
    Bytes b;
    for (int i = 0; i < entries; ++i) b.u8(i * 40).u8(255 - i * 30).u8(i * 7).u8(0);
    return b.data;
}

// Some of these seeds begin with a file header and some start straight at the info header, so the
// decoder is fed both shapes of file.
static void writeBmps(const fs::path& dir) {
    save(dir / "pal1.bmp", Bytes()
                               .add(fileHeader(62))
                               .add(infoHeader(10, 2, 1))
                               .add(palette(2))
                               .u8(0xA5)
                               .u8(0x40)
                               .fill(2)
                               .u8(0x5A)
                               .u8(0x80)
                               .fill(2)
                               .data);
    save(dir / "pal4.bmp", Bytes()
                               .add(fileHeader(66))
                               .add(infoHeader(3, 2, 4, 0, 3))
                               .add(palette(3))
                               .u8(0x12)
                               .u8(0x00)
                               .fill(2)
                               .u8(0x21)
                               .u8(0x10)
                               .fill(2)
                               .data);
    save(dir / "pal8-core.bmp", Bytes()
                                    .add(fileHeader(14 + 12 + 4 * 3))
                                    .add(coreHeader(2, 2, 8))
                                    .u8(1)
                                    .u8(2)
                                    .u8(3)
                                    .u8(4)
                                    .u8(5)
                                    .u8(6)
                                    .u8(7)
                                    .u8(8)
                                    .u8(9)
                                    .u8(10)
                                    .u8(11)
                                    .u8(12)
                                    .u8(0)
                                    .u8(3)
                                    .fill(2)
                                    .u8(2)
                                    .u8(1)
                                    .fill(2)
                                    .data);
    // No file header here: the first bytes the decoder sees are the info header's.
    save(dir / "rgb16.bmp", Bytes().add(infoHeader(2, 1, 16)).u16(0x7FFF).u16(0x421F).data);
    // A negative height marks rows stored top-down. Each row is nine bytes of pixels padded with
    // three zero bytes to twelve, since BMP rows are padded to a multiple of four bytes.
    save(dir / "rgb24-topdown.bmp",
         Bytes().add(fileHeader(54)).add(infoHeader(3, -2, 24)).fill(9, 0x80).fill(3).fill(9, 0x20).fill(3).data);
    save(dir / "rgb32.bmp", Bytes().add(infoHeader(2, 1, 32)).u32(0x00102030).u32(0xFF405060).data);
    save(dir / "rle8.bmp", Bytes()
                               .add(infoHeader(4, 3, 8, 1, 5))
                               .add(palette(5))
                               .u8(2)
                               .u8(1)
                               .u8(0)
                               .u8(3)
                               .u8(2)
                               .u8(3)
                               .u8(4)
                               .u8(0)
                               .u8(0)
                               .u8(0)
                               .u8(0)
                               .u8(2)
                               .u8(1)
                               .u8(1)
                               .u8(1)
                               .u8(3)
                               .u8(0)
                               .u8(1)
                               .data);
    save(dir / "rle4.bmp", Bytes()
                               .add(infoHeader(5, 1, 4, 2, 5))
                               .add(palette(5))
                               .u8(3)
                               .u8(0x12)
                               .u8(0)
                               .u8(3)
                               .u8(0x34)
                               .u8(0x00)
                               .u8(0)
                               .u8(1)
                               .data);
}

// The cast wraps the sum modulo 256: x=15, y=15, c=3 gives 240+120+192=552, stored as 40.
static void writeJpegs(const fs::path& dir) {
    auto pattern = [](int x, int y, int c) { return static_cast<uint8_t>(x * 16 + y * 8 + c * 64); };
    save(dir / "rgb.jpg", makeJpeg(16, 16, 3, JCS_RGB, pattern));
    save(dir / "odd-width.jpg", makeJpeg(5, 3, 3, JCS_RGB, pattern));
    save(dir / "grey.jpg", makeJpeg(8, 8, 1, JCS_GRAYSCALE, pattern));
    save(dir / "cmyk.jpg", makeJpeg(8, 8, 4, JCS_CMYK, pattern));
    // Kept in a variable because it is saved as is and is also the base of the enlarged-header
    // seed below.
    std::vector<uint8_t> progressive = makeJpeg(16, 16, 3, JCS_RGB, pattern, true);
    save(dir / "progressive.jpg", progressive);
    // Found by fuzzing: a few hundred bytes whose header declares a huge picture, once allocated in full.
    save(dir / "progressive-30000x30000.jpg", withDeclaredSize(progressive, 30000, 30000));
    // The same header enlargement applied to a baseline stream, so both decoding modes meet a
    // declared size far beyond the data that follows.
    save(dir / "baseline-55824x64255.jpg", withDeclaredSize(makeJpeg(16, 16, 3, JCS_RGB, pattern), 55824, 64255));
}

// The clouds vary the line endings, the keyword's capitalisation, whether the points sit on the
// header line, and a zero count.
static void writeClouds(const fs::path& dir) {
    save(dir / "crlf.obj", std::string("NbPoints 3\r\n\r\n1 2 3\r\n-4.5 5e2 0.25\r\n7 8 9\r\n"));
    save(dir / "lf.obj", std::string("NbPoints 2\n\n0.1 0.2 0.3\n1E-3 -2 3\n"));
    save(dir / "one-line.obj", std::string("nbpoints 2 1 2 3 4 5 6"));
    save(dir / "empty.obj", std::string("NbPoints 0\r\n\r\n"));
    // Found by fuzzing: counts of millions over a few bytes, once allocated in full (the second overflows the
    // scan, which then reads 146858894 with this C library).
    save(dir / "huge-count.obj", std::string("NbPoints 20000000\r\n\r\n1 2 3\r\n"));
    // The literal is split after the two \xff escapes because a hex escape swallows every hex
    // digit that follows, and the next character, 2, is one.
    save(dir / "overflowing-count.obj", std::string("NbPoints2222222222222222222222\xff\xff"
                                                    "2-P"));
}

// Two short encoded streams whose first two signal arguments both differ.
static void writeMp3s(const fs::path& dir) {
    writeMp3(cosineSignal(44100, 2, 0.1, 0.5, 440, 0.25, 660), (dir / "stereo-44100.mp3").string());
    writeMp3(cosineSignal(22050, 1, 0.1, 0.5, 330), (dir / "mono-22050.mp3").string());
}

// Exits with 2 on a wrong argument count without writing anything.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR (writes DIR/dib, DIR/jpeg, DIR/point_cloud, DIR/mp3)\n");
        return 2;
    }
    const fs::path root = argv[1];
    // The directories must exist before any writer runs, because save opens its files without
    // creating folders; create_directories also succeeds when they already exist, so a rerun just
    // rewrites the seeds.
    for (const char* target : {"dib", "jpeg", "point_cloud", "mp3"}) fs::create_directories(root / target);
    writeBmps(root / "dib");
    writeJpegs(root / "jpeg");
    writeClouds(root / "point_cloud");
    writeMp3s(root / "mp3");
    return 0;
}
