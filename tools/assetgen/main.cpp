// The asset generator: writes the demo's textures and models into a directory, or a contact sheet.
#include "tools/assetgen/assets.h"
#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/icons.h"
#include "tools/assetgen/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// One quality setting for every texture written by writeAll.
static const int jpegQuality = 92;

static int usage() {
    std::fprintf(stderr, "usage: assetgen OUTPUT_DIR              write data/ and Font/ under OUTPUT_DIR\n"
                         "       assetgen --contact-sheet FILE.png [THUMB]  one PNG of every texture and model\n"
                         "       assetgen --icons DIR                       the program icon under DIR/hicolor\n");
    // Status 2 marks bad arguments, apart from the 1 returned when writing fails.
    return 2;
}

static bool writeAll(const std::string& root) {
    std::error_code error;
    for (const char* folder : {"data", "Font"}) {
        // Stops at the first directory that cannot be created; after that every asset is still
        // attempted.
        std::filesystem::create_directories(root + "/" + folder, error);
        if (error) {
            std::fprintf(stderr, "%s/%s: %s\n", root.c_str(), folder, error.message().c_str());
            return false;
        }
    }
    bool ok = true;
    for (const TextureAsset& asset : textureAssets())
        ok = writeJpeg(root + "/" + asset.path, asset.make(), jpegQuality) && ok;
    // The write call comes before && ok, so an earlier failure never short-circuits later writes;
    // ok ends true only if all succeeded.
    for (const ModelAsset& model : modelAssets()) ok = writeCloud(root + "/" + model.path, model.make()) && ok;
    return ok;
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--contact-sheet") == 0 && argc <= 4) {
        // atoi gives 0 for a non-number, which the 16..512 range check then rejects.
        int thumb = argc == 4 ? std::atoi(argv[3]) : 128;
        if (thumb < 16 || thumb > 512) return usage();
        return writeContactSheet(argv[2], thumb) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return writeIcons(argv[2]) ? 0 : 1;
    // Any other argument beginning with '-' is taken as an unknown option, not a directory.
    if (argc != 2 || argv[1][0] == '-') return usage();
    return writeAll(argv[1]) ? 0 : 1;
}
