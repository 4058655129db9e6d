// Scratch files for the fuzz targets, one per process so parallel fuzzing jobs do not share them.
#include "fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

std::string writeFuzzInput(const uint8_t* data, size_t size, const char* suffix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/wabbalon-fuzz-" + std::to_string(getpid()) + suffix;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}
