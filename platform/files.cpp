// Mapping of the demo's Windows-style relative asset paths onto the local file system.
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

static std::string dataFolder;

void setDataDir(const std::string& dir) { dataFolder = dir; }
const std::string& dataDir() { return dataFolder; }

// Any data/ folder will not do: a project's, or ~/data when started from the menu, would hide the demo's own.
// The duck's model marks it: the asset generator writes it in the same run as every texture and glyph, its
// name is the demo's own, and it is plain ASCII, unlike the soundtrack's, whose é a copy may have mangled.
static const char* const DATA_MARK = "data/wabbalon.obj";

static bool hasDataFolder(const std::string& dir) {
    struct stat info {};
    const std::string mark = dir.empty() ? DATA_MARK : dir + "/" + DATA_MARK;
    return stat(mark.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string locateDataDir(const char* executablePath) {
    if (hasDataFolder("")) return "";
    char resolved[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    std::string exe = length > 0 ? std::string(resolved, static_cast<size_t>(length)) : std::string(executablePath);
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

FILE* openAssetFile(const char* path, const char* mode) { return std::fopen(assetPath(path).c_str(), mode); }
