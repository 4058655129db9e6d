// Fuzz target: any bytes as a point-cloud file.
#include <cstdlib>

#include "assets/point_cloud.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t count = 0;
    float* points = readPointCloud(writeFuzzInput(data, size, ".obj").c_str(), count);
    if (points && count > 0) {
        // Every announced point must be in the array.
        volatile float last = points[3 * static_cast<size_t>(count) - 1];
        (void)last;
    }
    if (!points && count != 0) std::abort();
    std::free(points);
    return 0;
}
