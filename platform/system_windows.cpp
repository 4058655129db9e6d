// Windows services: every path goes through the wide-character calls, so UTF-8 names (data\Vroké.mp3, a
// folder named in any script) open whatever the system's code page is.
#include "platform/system.h"

#include <windows.h>

#include <shellapi.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/utf16_windows.h"

static bool held(DWORD stream) {
    HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// A GUI program gets no console of its own: when started from one, its output goes there, unless it was
// redirected to a file or a pipe, which the program then already holds.
static void useParentConsole() {
    bool outputHeld = held(STD_OUTPUT_HANDLE);
    bool errorHeld = held(STD_ERROR_HANDLE);
    if ((outputHeld && errorHeld) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!outputHeld) std::freopen("CONOUT$", "w", stdout);
    if (!errorHeld) std::freopen("CONOUT$", "w", stderr);
}

void beginProgram(int& argc, char**& argv) {
    useParentConsole();
    // The C runtime's arguments are in the system's code page; the command line itself is not.
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    int count = 0;
    wchar_t** wideArguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wideArguments) return;
    for (int i = 0; i < count; ++i) arguments.push_back(fromWide(wideArguments[i]));
    LocalFree(wideArguments);
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

std::string executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::string();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // The rest of the demo splits paths at forward slashes, which every Windows call takes as well.
    std::string utf8 = fromWide(path.c_str());
    for (char& c : utf8)
        if (c == '\\') c = '/';
    return utf8;
}

FILE* openFile(const std::string& path, const char* mode) {
    return _wfopen(toWide(path).c_str(), toWide(mode).c_str());
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    FILE* file = openFile(path, "rb");
    if (!file) return false;
    struct _stat64 info {};
    bool ok = _fstat64(_fileno(file), &info) == 0 && (info.st_mode & _S_IFREG) && info.st_size > 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

static DWORD attributes(const std::string& path) { return GetFileAttributesW(toWide(path).c_str()); }

bool isFolder(const std::string& path) {
    DWORD found = attributes(path);
    return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY);
}

bool isFile(const std::string& path) {
    DWORD found = attributes(path);
    return found != INVALID_FILE_ATTRIBUTES && !(found & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeFolder(const std::string& path) { return CreateDirectoryW(toWide(path).c_str(), nullptr) || isFolder(path); }

void setEnvironmentDefault(const char* name, const char* value) {
    std::wstring wideName = toWide(name);
    if (GetEnvironmentVariableW(wideName.c_str(), nullptr, 0) > 0) return;
    // Both the process's environment, which SDL reads, and the C runtime's copy, which getenv reads.
    _wputenv_s(wideName.c_str(), toWide(value).c_str());
    SetEnvironmentVariableW(wideName.c_str(), toWide(value).c_str());
}
