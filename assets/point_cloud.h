// The demo's own text format of 3-D points: "NbPoints n" then n records of x y z.
#pragma once
#include <cstdint>

// A new array of count x, y, z triples, or null; count is left alone when the file does not open
// and set to 0 when the announced count cannot be held.
float* readPointCloud(const char* path, int32_t& count);
