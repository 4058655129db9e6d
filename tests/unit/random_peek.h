// Looks ahead in the shared random sequence without taking anything from it.
#pragma once
#include <vector>

#include "common/random.h"

inline std::vector<int> upcomingRandoms(size_t count) {
    uint32_t taken = randomDraws();
    std::vector<int> values;
    for (size_t i = 0; i < count; ++i) values.push_back(nextRandom());
    resetRandom();
    for (uint32_t i = 0; i < taken; ++i) nextRandom();
    return values;
}
