// The operating system's services the demo needs beyond SDL: where its program is, files by UTF-8 path,
// whole files, folders, environment defaults.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// First thing in main: where the system hands a program its arguments in another encoding, they are
// replaced by UTF-8 ones, and a program without a console of its own writes to the one it was started from.
void beginProgram(int& argc, char**& argv);

// Absolute UTF-8 path of the running program; empty when the system cannot say.
std::string executablePath();

// Paths are UTF-8 on every system, also where the system's own calls take another encoding.
FILE* openFile(const std::string& path, const char* mode);
// The whole file in bytes; false when it cannot be opened or read, or is empty.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes);
bool isFolder(const std::string& path);
bool isFile(const std::string& path);
// True when the folder exists afterwards, also when it did before.
bool makeFolder(const std::string& path);

// Sets an environment variable unless it is already set.
void setEnvironmentDefault(const char* name, const char* value);
