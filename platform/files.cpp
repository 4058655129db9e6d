// Mapping of the demo's Windows-style relative asset paths onto the local file system.
#include "platform/files.h"

static std::string dataFolder;

void setDataDir(const std::string& dir) { dataFolder = dir; }
const std::string& dataDir() { return dataFolder; }

std::string assetPath(const char* path) {
    std::string mapped = dataFolder.empty() ? std::string() : dataFolder + "/";
    for (const char* p = path; *p; ++p) mapped += *p == '\\' ? '/' : *p;
    return mapped;
}

FILE* openAssetFile(const char* path, const char* mode) { return std::fopen(assetPath(path).c_str(), mode); }
