// Mapping of the demo's Windows-style relative asset paths onto the local file system.
#include "platform/files.h"

#include "platform/system.h"

static std::string dataFolder;

void setDataDir(const std::string& dir) { dataFolder = dir; }
const std::string& dataDir() { return dataFolder; }

static bool hasDataFolder(const std::string& dir) { return isFolder(dir.empty() ? std::string("data") : dir + "/data"); }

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
