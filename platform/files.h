// Asset paths: the code names files Windows-style ("data\\sky.jpg"); they open as data/sky.jpg under the data folder.
#pragma once
#include <cstdio>
#include <string>

// Where data/ and Font/ are looked up; empty means the current directory.
void setDataDir(const std::string& dir);
const std::string& dataDir();

// The folder holding the demo's data/ (one with data/wabbalon.obj): the current directory, else the
// executable's folder, else share/wabbalon beside the executable's bin/, else the installed data folder;
// empty (the current directory) when none has it, so missing files are reported as named.
std::string locateDataDir(const char* programPath);

std::string assetPath(const char* path); // backslashes become slashes, prefixed by the data folder
FILE* openAssetFile(const char* path, const char* mode);
