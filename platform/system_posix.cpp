// POSIX services: /proc for the program's path, stdio and stat for files.
#include "platform/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

// Arguments come as bytes, taken as UTF-8, and a program has the terminal it was started from.
void beginProgram(int&, char**&) {}

// Builds the string from readlink's returned length, since readlink writes no terminating zero; a
// failure (-1) or a zero length gives the empty path.
std::string executablePath() {
    char resolved[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    return length > 0 ? std::string(resolved, static_cast<size_t>(length)) : std::string();
}

FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    FILE* file = openFile(path, "rb");
    if (!file) return false;
    struct stat info {};
    // The size comes from fstat before reading, so only regular files qualify, and an empty file
    // returns false.
    bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        // A read shorter than the stat size makes the call fail, though bytes keeps its new size.
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

static bool statMode(const std::string& path, mode_t type) {
    struct stat info {};
    // Masking with S_IFMT compares the whole file type, and stat follows links, so a link is
    // judged by its target.
    return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

bool isFolder(const std::string& path) { return statMode(path, S_IFDIR); }
bool isFile(const std::string& path) { return statMode(path, S_IFREG); }

bool makeFolder(const std::string& path) {
    // An existing path counts as success only when it is a folder; a file of that name gives
    // false.
    return mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && isFolder(path));
}

// Overwrite flag 0 leaves an already set variable untouched.
void setEnvironmentDefault(const char* name, const char* value) { setenv(name, value, 0); }
