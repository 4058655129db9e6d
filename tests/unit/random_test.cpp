// The shared random sequence: its first values and its range.
#include <gtest/gtest.h>

#include "common/random.h"

TEST(NextRandom, StartsAtFortyOneAndFollowsTheLinearCongruence) {
    resetRandom();
    EXPECT_EQ(nextRandom(), 41);
    EXPECT_EQ(nextRandom(), 18467);
    EXPECT_EQ(nextRandom(), 6334);
    uint32_t state = 1;
    resetRandom();
    for (int i = 0; i < 100000; ++i) {
        // The reference state starts at 1 and each draw keeps bits 16 to 30 of the updated state,
        // so every value lies in 0..32767 and the first one is 41.
        state = state * 214013u + 2531011u;
        ASSERT_EQ(nextRandom(), static_cast<int>((state >> 16) & 0x7FFF)) << "value " << i;
    }
    // The draw counter counts every value taken since the last reset, so 100000 draws here leave
    // it at exactly 100000.
    EXPECT_EQ(randomDraws(), 100000u);
}
