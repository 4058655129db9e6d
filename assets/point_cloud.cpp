// Reading the demo's point-cloud text files by formatted scanning.
#include "assets/point_cloud.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"

// The array's byte size must fit a positive 32-bit size.
static const int32_t MAX_POINTS = INT32_MAX / (3 * sizeof(float));

float* readPointCloud(const char* path, int32_t& count) {
    FILE* file = openAssetFile(path, "rt");
    if (!file) return nullptr;
    // White space in the patterns matches any run of white space, so line ends and blank lines are free.
    int announced = count;
    std::fscanf(file, "NbPoints %d\r\n\r\n", &announced);
    float* points = nullptr;
    // One spare float keeps an empty cloud a valid array.
    if (announced >= 0 && announced <= MAX_POINTS)
        points = static_cast<float*>(std::calloc(static_cast<size_t>(announced) * 3 + 1, sizeof(float)));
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
