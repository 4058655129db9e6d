// Reading the demo's point-cloud text files by formatted scanning.
#include "assets/point_cloud.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"

// The array's byte size must fit a positive 32-bit size.
static const int32_t MAX_POINTS = INT32_MAX / (3 * sizeof(float));
// Every number but the first takes at least two bytes (one-digit numbers in a row need something between
// them), so a file of n bytes, its header included, holds fewer than n / 6 points.
static const long MIN_BYTES_PER_POINT = 6;

// The most points the file's bytes could spell out; the position is left at the start.
static long pointsTheFileCanHold(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(file);
    std::rewind(file);
    return size > 0 ? size / MIN_BYTES_PER_POINT : 0;
}

float* readPointCloud(const char* path, int32_t& count) {
    FILE* file = openAssetFile(path, "rt");
    if (!file) return nullptr;
    const long room = pointsTheFileCanHold(file);
    // White space in the patterns matches any run of white space, so line ends and blank lines are free.
    int announced = count;
    std::fscanf(file, "NbPoints %d\r\n\r\n", &announced);
    float* points = nullptr;
    if (announced >= 0 && announced <= MAX_POINTS) {
        // A header may claim far more points than follow it: only what the file can hold is allocated and read.
        if (announced > room) announced = static_cast<int>(room);
        // One spare float keeps an empty cloud a valid array.
        points = static_cast<float*>(std::calloc(static_cast<size_t>(announced) * 3 + 1, sizeof(float)));
    }
    if (!points) {
        count = 0;
        std::fclose(file);
        return nullptr;
    }
    count = announced;
    // Once a record fails to scan every later one would fail at the same place; the rest stay 0.
    for (int32_t i = 0; i < count; ++i)
        if (std::fscanf(file, "%f %f %f\r\n", &points[3 * i], &points[3 * i + 1], &points[3 * i + 2]) != 3) break;
    std::fclose(file);
    return points;
}
