// Checks the generator's files in the build tree: decodable baseline RGB JPEGs of the right sizes,
// sprites that vanish into black, tiling patterns, glyph order, point clouds in the demo's layout,
// and the same bytes on every run.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/point_cloud.h"
#include "assets/texture_loader.h"
#include "doubles/box_recorder.h"
#include "gldouble/gl_double.h"
#include "integration/png_read.h"
#include "platform/files.h"

namespace {

// Root of the build tree, from the BUILD_DIR macro given at compile time; every generated file is
// read relative to it.
const std::string buildDir = BUILD_DIR;

std::vector<unsigned char> readBytes(const std::string& path) {
    // Reads the whole file; a missing or unreadable file yields an empty vector, which the later
    // equality and emptiness checks catch.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decoded pixels stored row-major, three bytes per pixel; at assumes RGB output, which the
// component check in the size test expects.
struct Decoded {
    int width = 0, height = 0, components = 0;
    std::vector<unsigned char> rgb;
    int at(int x, int y, int c) const { return rgb[(static_cast<size_t>(y) * width + x) * 3 + c]; }
    int brightest(int x, int y) const { return std::max({at(x, y, 0), at(x, y, 1), at(x, y, 2)}); }
};

Decoded decode(const std::string& path) {
    Decoded image;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened returns width 0, which the callers' checks on width or size
    // turn into a failure.
    if (!file) return image;
    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    decompressor.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decompressor);
    jpeg_stdio_src(&decompressor, file);
    jpeg_read_header(&decompressor, TRUE);
    // Read from the header before decompression starts, so it reports the file's own channel
    // count.
    image.components = decompressor.num_components;
    jpeg_start_decompress(&decompressor);
    image.width = static_cast<int>(decompressor.output_width);
    image.height = static_cast<int>(decompressor.output_height);
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * decompressor.output_components);
    // Reads one scanline per call straight into its row of the buffer; output_scanline advances by
    // one each time.
    while (decompressor.output_scanline < decompressor.output_height) {
        JSAMPROW row =
            &image
                 .rgb[static_cast<size_t>(decompressor.output_scanline) * image.width * decompressor.output_components];
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    std::fclose(file);
    return image;
}

// A baseline JPEG (not progressive, not arithmetic-coded) has a start-of-frame 0 marker (FF C0) before its first scan.
bool hasBaselineFrame(const std::vector<unsigned char>& bytes) {
    // Starts at byte 2, past the start-of-image marker, and hops from segment to segment. Each
    // segment is FF, a marker byte, then a big-endian length that counts its own two bytes but not
    // the marker, so an APP0 of length 16 at byte 2 moves i to 20. Reaching start-of-scan (FF DA)
    // first, or a byte that is not FF, means no baseline frame.
    for (size_t i = 2; i + 1 < bytes.size();) {
        if (bytes[i] != 0xFF) return false;
        unsigned char marker = bytes[i + 1];
        if (marker == 0xC0) return true;
        if (marker == 0xDA) return false;
        i += 2 + (static_cast<size_t>(bytes[i + 2]) << 8 | bytes[i + 3]);
    }
    return false;
}

struct TextureCase {
    std::string path;
    int size;
};

std::vector<TextureCase> allTextures() {
    // 22 data images at 512 or 256 pixels, then font glyphs Font/1.jpg to Font/30.jpg at 64
    // pixels.
    std::vector<TextureCase> cases = {{"data/Kwarn.jpg", 512},       {"data/Presents.jpg", 512},
                                      {"data/Zorb.jpg", 512},        {"data/zorbtxt.jpg", 256},
                                      {"data/fumee.jpg", 256},       {"data/Et1.jpg", 256},
                                      {"data/Et2.jpg", 256},         {"data/sky.jpg", 512},
                                      {"data/spotblanc.jpg", 256},   {"data/texttunel.jpg", 256},
                                      {"data/planete.jpg", 256},     {"data/chute.jpg", 256},
                                      {"data/nuagplasma1.jpg", 256}, {"data/nuagbleupastel.jpg", 256},
                                      {"data/nuagesombre.jpg", 256}, {"data/particule.jpg", 256},
                                      {"data/particule1.jpg", 256},  {"data/particule2.jpg", 256},
                                      {"data/etoileold.jpg", 256},   {"data/canard5.jpg", 512},
                                      {"data/1.jpg", 256},           {"data/2.jpg", 256}};
    for (int i = 1; i <= 30; ++i) cases.push_back({"Font/" + std::to_string(i) + ".jpg", 64});
    return cases;
}

TEST(GeneratedTextures, EveryFileIsABaselineRgbJpegOfItsPowerOfTwoSize) {
    for (const TextureCase& c : allTextures()) {
        SCOPED_TRACE(c.path);
        std::string path = buildDir + "/" + c.path;
        ASSERT_TRUE(std::filesystem::exists(path));
        Decoded image = decode(path);
        EXPECT_EQ(image.width, c.size);
        EXPECT_EQ(image.height, c.size);
        EXPECT_EQ(image.components, 3);
        EXPECT_TRUE(hasBaselineFrame(readBytes(path)));
    }
}

// The demo's own loader, with the path written the demo's way, makes each file a texture of its size.
TEST(GeneratedTextures, EveryFileLoadsThroughTheDemosLoaderAtItsSize) {
    // The demo's loader resolves paths against the data directory, so it is pointed at the build
    // tree here and cleared at the end.
    setDataDir(buildDir);
    for (const TextureCase& c : allTextures()) {
        SCOPED_TRACE(c.path);
        // The GL recorder and the box recorder are cleared for each file, so the single upload and
        // the empty box list belong to this file alone.
        gldouble::reset();
        clearShownBoxes();
        std::string demoPath = c.path;
        // Backslash separators, the form in which the demo writes its paths.
        std::replace(demoPath.begin(), demoPath.end(), '/', '\\');
        EXPECT_NE(textureLoader.loadTexture(demoPath.c_str()), 0u);
        EXPECT_TRUE(shownBoxes().empty());
        std::vector<GlCall> uploads = gldouble::callsNamed("glTexImage2D");
        ASSERT_EQ(uploads.size(), 1u);
        // internal format 3, width, height, GL_RGB bytes
        EXPECT_EQ(uploads[0].args[2], 3);
        EXPECT_EQ(uploads[0].args[3], c.size);
        EXPECT_EQ(uploads[0].args[4], c.size);
        EXPECT_EQ(uploads[0].args[6], GL_RGB);
    }
    setDataDir("");
}

// Sprites and title cards are added onto black: any light along their border shows as a square.
TEST(GeneratedTextures, AdditiveImagesAreBlackAtTheBorderAndBrightInside) {
    for (const char* name :
         {"fumee", "spotblanc", "particule", "particule1", "particule2", "etoileold", "Kwarn", "Presents", "Zorb"}) {
        SCOPED_TRACE(name);
        Decoded image = decode(buildDir + "/data/" + name + ".jpg");
        ASSERT_GT(image.width, 0);
        int border = 0;
        int peak = 0;
        // Scans all four edges in one loop, using width for both directions, since every image
        // here is square. A border of at most 6 allows for JPEG noise around pure black.
        for (int i = 0; i < image.width; ++i) {
            border = std::max({border, image.brightest(i, 0), image.brightest(i, image.height - 1),
                               image.brightest(0, i), image.brightest(image.width - 1, i)});
        }
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) peak = std::max(peak, image.brightest(x, y));
        EXPECT_LE(border, 6);
        EXPECT_GE(peak, 200);
    }
}

// Mean difference between two columns (or rows) of pixels.
double lineDifference(const Decoded& image, int a, int b, bool columns) {
    // Mean absolute channel difference over width · 3 samples. Width also serves as the row
    // length, since the images tested are square.
    double sum = 0.0;
    for (int i = 0; i < image.width; ++i)
        for (int c = 0; c < 3; ++c)
            sum += columns ? std::abs(image.at(a, i, c) - image.at(b, i, c))
                           : std::abs(image.at(i, a, c) - image.at(i, b, c));
    return sum / (image.width * 3);
}

// Textures repeated across surfaces must join without a seam: the step across the wrap is no bigger
// than the step between neighbouring lines inside the picture.
TEST(GeneratedTextures, RepeatedTexturesTileWithoutSeams) {
    for (const char* name : {"zorbtxt", "nuagplasma1", "nuagbleupastel", "texttunel", "planete"}) {
        SCOPED_TRACE(name);
        Decoded image = decode(buildDir + "/data/" + name + ".jpg");
        ASSERT_GT(image.width, 0);
        int last = image.width - 1;
        double inside = 0.0;
        // inside is the largest step between neighbouring columns; the wrap from the last column
        // back to column 0 may exceed it by at most 2 levels.
        for (int i = 1; i < last; ++i) inside = std::max(inside, lineDifference(image, i - 1, i, true));
        EXPECT_LE(lineDifference(image, last, 0, true), inside + 2.0);
        if (std::string(name) == "planete") continue; // wraps round the sphere only; the poles are capped
        inside = 0.0;
        for (int i = 1; i < last; ++i) inside = std::max(inside, lineDifference(image, i - 1, i, false));
        EXPECT_LE(lineDifference(image, last, 0, false), inside + 2.0);
    }
}

struct Ink {
    // Sentinels: top and left start above any coordinate, bottom and right below, so the first
    // inked pixel sets all four. With no ink they stay put and pixels is 0.
    int pixels = 0, top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
};

Ink inkOf(const Decoded& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Ink is any pixel whose brightest channel reaches 128.
            if (image.brightest(x, y) < 128) continue;
            ++ink.pixels;
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

TEST(GeneratedGlyphs, LettersAreCentredWhiteOnBlackAndLeaveRoomForTheirNeighbours) {
    for (int i = 1; i <= 26; ++i) {
        SCOPED_TRACE(i);
        Decoded glyph = decode(buildDir + "/Font/" + std::to_string(i) + ".jpg");
        ASSERT_EQ(glyph.width, 64);
        Ink ink = inkOf(glyph);
        ASSERT_GT(ink.pixels, 40);
        // 31.5 is the centre of columns 0..63, and the ink may be off by 3. Its width of at most
        // 34 leaves room on each side, and rows 0, 1, 62 and 63 must stay dark.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 31.5, 3.0);
        EXPECT_LE(ink.right - ink.left + 1, 34);
        EXPECT_GE(ink.top, 2);
        EXPECT_LE(ink.bottom, 61);
        int grey = 0;
        // Greyness check: in every pixel, red and green, and green and blue, may differ by at most
        // 12, which allows for JPEG chroma noise.
        for (size_t p = 0; p < glyph.rgb.size(); p += 3)
            grey = std::max(
                {grey, std::abs(glyph.rgb[p] - glyph.rgb[p + 1]), std::abs(glyph.rgb[p + 1] - glyph.rgb[p + 2])});
        EXPECT_LE(grey, 12);
    }
}

// The file number picks the character: a letter at a wrong place or shifted punctuation shows here.
TEST(GeneratedGlyphs, FileNumbersFollowTheGlyphTable) {
    struct Case {
        int file;
        const char* what;
        bool ascends;  // ink rises above the x-height
        bool descends; // ink drops below the baseline
    };
    // Ink above row 10 marks an ascender and ink below row 50 a descender; files 28 to 30 are
    // apostrophe, comma and full stop.
    const Case cases[] = {{1, "a", false, false}, {2, "b", true, false},   {7, "g", false, true},
                          {12, "l", true, false}, {16, "p", false, true},  {17, "q", false, true},
                          {25, "y", false, true}, {26, "z", false, false}, {28, "'", true, false},
                          {29, ",", false, true}, {30, ".", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ink ink = inkOf(decode(buildDir + "/Font/" + std::to_string(c.file) + ".jpg"));
        ASSERT_GT(ink.pixels, 0);
        EXPECT_EQ(ink.top < 10, c.ascends);
        EXPECT_EQ(ink.bottom > 50, c.descends);
    }
    // m must be more than twice as wide as l, the full stop's ink must start below row 32, and
    // file 27 must have no ink at all.
    Ink m = inkOf(decode(buildDir + "/Font/13.jpg"));
    Ink l = inkOf(decode(buildDir + "/Font/12.jpg"));
    EXPECT_GT(m.right - m.left, 2 * (l.right - l.left));
    Ink stop = inkOf(decode(buildDir + "/Font/30.jpg"));
    EXPECT_GT(stop.top, 32);
    EXPECT_EQ(inkOf(decode(buildDir + "/Font/27.jpg")).pixels, 0);
}

struct CloudFile {
    bool canonical = false; // header, empty line, one record per line, CR LF throughout
    // Stays -1 until the header is parsed, so a file rejected early reports no count.
    int count = -1;
    std::vector<float> xyz;
};

CloudFile readCloud(const std::string& path) {
    CloudFile cloud;
    std::vector<unsigned char> bytes = readBytes(path);
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits on CR LF only; a lone LF or CR stays inside a line and spoils either its record or
    // the line-ending count below.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Leftover text after the last CR LF, fewer than two lines, or a non-empty second line each
    // leave canonical false.
    if (start != text.size() || lines.size() < 2 || lines[1] != "") return cloud;
    if (std::sscanf(lines[0].c_str(), "NbPoints %d", &cloud.count) != 1) return cloud;
    // The header count must match the record lines: "NbPoints 3" needs 5 lines in all.
    bool records = static_cast<int>(lines.size()) == cloud.count + 2;
    for (size_t i = 2; i < lines.size() && records; ++i) {
        float x, y, z;
        char extra;
        // %c catches any non-space text after the third number, making sscanf return 4 so the
        // record fails; non-finite values fail too.
        records = std::sscanf(lines[i].c_str(), "%f %f %f %c", &x, &y, &z, &extra) == 3 && std::isfinite(x) &&
                  std::isfinite(y) && std::isfinite(z);
        cloud.xyz.insert(cloud.xyz.end(), {x, y, z});
    }
    // Equal LF and CR counts, on top of every line ending in CR LF, rule out any lone line break.
    cloud.canonical =
        records && std::count(text.begin(), text.end(), '\n') == std::count(text.begin(), text.end(), '\r');
    return cloud;
}

struct Box {
    // Sentinels far outside any coordinate, so the first point sets each bound.
    float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
    float size(int axis) const { return high[axis] - low[axis]; }
    float middle(int axis) const { return (high[axis] + low[axis]) * 0.5f; }
};

Box boxOf(const CloudFile& cloud, float scale) {
    Box box;
    for (size_t i = 0; i < cloud.xyz.size(); ++i) {
        // Index mod 3 picks the axis in the flat x, y, z array; the scale converts file units to
        // scene units.
        box.low[i % 3] = std::min(box.low[i % 3], cloud.xyz[i] * scale);
        box.high[i % 3] = std::max(box.high[i % 3], cloud.xyz[i] * scale);
    }
    return box;
}

TEST(GeneratedClouds, FilesUseTheCanonicalLayoutWithWholeFaces) {
    struct Case {
        const char* file;
        int pointsPerFace;
    };
    for (const Case& c : {Case{"wabbalon.obj", 3}, Case{"torus.obj", 4}, Case{"bizar.obj", 4}}) {
        SCOPED_TRACE(c.file);
        CloudFile cloud = readCloud(buildDir + "/data/" + c.file);
        EXPECT_TRUE(cloud.canonical);
        EXPECT_GT(cloud.count, 0);
        // Whole faces: 3 points per triangle in wabbalon.obj, and 4 per quad in torus.obj and
        // bizar.obj.
        EXPECT_EQ(cloud.count % c.pointsPerFace, 0);
    }
}

// The demo's reader takes the count from the header and every record as written.
TEST(GeneratedClouds, TheDemosReaderGivesTheHeaderCountAndEveryPoint) {
    setDataDir(buildDir);
    for (const char* name : {"wabbalon", "torus", "bizar"}) {
        SCOPED_TRACE(name);
        CloudFile file = readCloud(buildDir + "/data/" + name + ".obj");
        int32_t count = 0;
        // The demo's reader takes a backslash path relative to the data directory and returns a
        // buffer that is released here with std::free.
        float* points = readPointCloud(("data\\" + std::string(name) + ".obj").c_str(), count);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(count, file.count);
        // Every float the reader returns must equal the one parsed here from the same text.
        EXPECT_TRUE(std::equal(file.xyz.begin(), file.xyz.end(), points));
        std::free(points);
    }
    setDataDir("");
}

TEST(GeneratedClouds, DuckIsAFewThousandTrianglesAboutPointFourTallAroundTheOrigin) {
    CloudFile duck = readCloud(buildDir + "/data/wabbalon.obj");
    ASSERT_TRUE(duck.canonical);
    // The count is in points, three per triangle.
    EXPECT_GE(duck.count / 3, 2000);
    EXPECT_LE(duck.count / 3, 8000);
    // At scale 0.0002, a height of 0.4 along z (axis 2) is 2000 file units.
    Box box = boxOf(duck, 0.0002f);
    EXPECT_NEAR(box.size(2), 0.4f, 0.02f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(box.middle(axis), 0.0f, 0.01f);
        EXPECT_LT(box.size(axis), 0.5f);
    }
    // Triangles that collapse to a line or a point add nothing but work.
    for (size_t t = 0; t + 9 <= duck.xyz.size(); t += 9) {
        const float* p = &duck.xyz[t];
        float ax = p[3] - p[0], ay = p[4] - p[1], az = p[5] - p[2];
        float bx = p[6] - p[0], by = p[7] - p[1], bz = p[8] - p[2];
        float cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
        ASSERT_GT(cx * cx + cy * cy + cz * cz, 0.0f) << "triangle " << t / 9;
    }
}

TEST(GeneratedClouds, TorusRingIsAboutPointThreeInMajorRadiusLyingInTheXyPlane) {
    CloudFile torus = readCloud(buildDir + "/data/torus.obj");
    ASSERT_TRUE(torus.canonical);
    double sum = 0.0;
    // Mean distance from the z axis at scale 0.001, standing for the ring's major radius.
    for (size_t i = 0; i + 3 <= torus.xyz.size(); i += 3) sum += std::hypot(torus.xyz[i], torus.xyz[i + 1]) * 0.001;
    EXPECT_NEAR(sum / torus.count, 0.3, 0.02);
    Box box = boxOf(torus, 0.001f);
    // Equal x and y extents, with a z extent under half of them, put the ring flat in the x-y
    // plane.
    EXPECT_NEAR(box.size(0), box.size(1), 0.01f);
    EXPECT_LT(box.size(2), box.size(0) / 2.0f);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(box.middle(axis), 0.0f, 0.01f);
}

std::string generator() { return buildDir + "/tools/assetgen"; }

int run(const std::string& command) {
    // stderr is discarded; std::system's status is decoded to the exit code, or -1 if the
    // generator did not exit normally.
    int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A second run must reproduce the build's files byte for byte.
TEST(Generator, RunsAgainToTheSameBytes) {
    // A per-process scratch directory under the temp path, so concurrent runs do not collide.
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("assetgen-" + std::to_string(getpid()));
    bool generated = run(generator() + " " + scratch.string()) == 0 &&
                     run(generator() + " --icons " + (scratch / "icons").string()) == 0;
    std::vector<std::string> files = {"icons/hicolor/16x16/apps/wabbalon.png",
                                      "icons/hicolor/scalable/apps/wabbalon.svg"};
    for (const TextureCase& c : allTextures()) files.push_back(c.path);
    for (const char* model : {"data/wabbalon.obj", "data/torus.obj", "data/bizar.obj"}) files.push_back(model);
    std::vector<std::vector<unsigned char>> again;
    // Files are read before the scratch directory is removed and before the generation result is
    // asserted, so the directory goes away even when generation fails; a missing file reads as
    // empty.
    for (const std::string& file : files) again.push_back(readBytes((scratch / file).string()));
    std::filesystem::remove_all(scratch);
    ASSERT_TRUE(generated);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_FALSE(again[i].empty());
        EXPECT_TRUE(again[i] == readBytes(buildDir + "/" + files[i]));
    }
}

// Each icon size is drawn from the curves at that size: the duck fills about the same share of every one,
// on black corners, and the SVG holds the curves themselves rather than an embedded picture.
TEST(Generator, DrawsTheIconAtEverySizeAndAsVectors) {
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        Picture icon;
        ASSERT_TRUE(readPng(buildDir + "/icons/hicolor/" + side + "x" + side + "/apps/wabbalon.png", icon));
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        // Yellow means red above 150, green above 100 and blue below 120; it should cover 17 ± 3 %
        // of each icon.
        size_t yellow = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const unsigned char* p = icon.at(x, y);
                if (p[0] > 150 && p[1] > 100 && p[2] < 120) ++yellow;
            }
        EXPECT_NEAR(static_cast<double>(yellow) / (size * size), 0.17, 0.03);
        // Corners (0, 0) and (size−1, size−1) must be exactly black.
        for (int corner : {0, size - 1})
            EXPECT_EQ(icon.at(corner, corner)[0] + icon.at(corner, corner)[1] + icon.at(corner, corner)[2], 0);
    }
    std::vector<unsigned char> bytes = readBytes(buildDir + "/icons/hicolor/scalable/apps/wabbalon.svg");
    const std::string svg(bytes.begin(), bytes.end());
    // The SVG must carry the 256 viewBox, a radial gradient, no embedded image element, and a
    // closing tag.
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(svg.find("<radialGradient"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    EXPECT_NE(svg.rfind("</svg>"), std::string::npos);
}

TEST(Generator, RejectsBadArgumentsAndUnwritableDirectories) {
    struct Case {
        std::string arguments;
        int status;
    };
    // Exit status 2 marks bad usage: no arguments, an unknown flag, two directories, a contact
    // sheet given 3 rather than 16, or --icons without a directory. Status 1 marks an output path
    // under /dev/null, which cannot hold a directory.
    const Case cases[] = {{"", 2},
                          {"--bogus", 2},
                          {"a b", 2},
                          {"--contact-sheet /tmp/x.png 3", 2},
                          {"/dev/null/inside", 1},
                          {"--contact-sheet /dev/null/sheet.png 16", 1},
                          {"--icons /dev/null/icons", 1},
                          {"--icons", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(generator() + " " + c.arguments), c.status);
    }
}

} // namespace
