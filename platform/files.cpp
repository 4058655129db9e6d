// Mapping of the demo's Windows-style relative asset paths onto the local file system.
#include "platform/files.h"

#include "platform/system.h"

static std::string dataFolder;

void setDataDir(const std::string& dir) { dataFolder = dir; }
const std::string& dataDir() { return dataFolder; }

// Any data/ folder will not do: a project's, or ~/data when started from the menu, would hide the demo's own.
// The duck's model marks it: the asset generator writes it in the same run as every texture and glyph, its
// name is the demo's own, and it is plain ASCII, unlike the soundtrack's, whose é a copy may have mangled.
static const char* const DATA_MARK = "data/wabbalon.obj";

static bool hasDataFolder(const std::string& dir) { return isFile(dir.empty() ? DATA_MARK : dir + "/" + DATA_MARK); }

std::string locateDataDir(const char* programPath) {
    if (hasDataFolder("")) return "";
    std::string exe = executablePath();
    if (exe.empty()) exe = programPath;
    size_t slash = exe.rfind('/');
    if (slash != std::string::npos) {
        std::string folder = exe.substr(0, slash);
        if (hasDataFolder(folder)) return folder;
        // An installed tree moved elsewhere keeps the program's folder and the data folder where they were
        // relative to each other.
        const std::string installed = folder + "/" WABBALON_DATA_FROM_BIN;
        if (hasDataFolder(installed)) return installed;
    }
    if (hasDataFolder(WABBALON_DATA_INSTALL_DIR)) return WABBALON_DATA_INSTALL_DIR;
    return "";
}

std::string assetPath(const char* path) {
    std::string mapped = dataFolder.empty() ? std::string() : dataFolder + "/";
    for (const char* p = path; *p; ++p) mapped += *p == '\\' ? '/' : *p;
    return mapped;
}

FILE* openAssetFile(const char* path, const char* mode) { return openFile(assetPath(path), mode); }
