#include <gtest/gtest.h>

#include <cstdlib>

#include "core/random.h"

// The system's numbers are the C library's rand() here (glibc), so the Linux
// demo draws as it always did, and Windows draws the same.
TEST(RandomNumbers, FollowTheCLibrarysSequenceForEverySeed) {
#ifndef __GLIBC__
    GTEST_SKIP() << "this C library's rand() is not glibc's";
#endif
    for (unsigned seed : {0u, 1u, 2u, 42u, 1734307200u, 2147483647u, 2147483648u, 4294967295u}) {
        std::srand(seed);
        seedRandomNumbers(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(nextRandomNumber(), std::rand()) << "seed " << seed << ", number " << i;
        }
    }
}

TEST(RandomNumbers, SeedOneStartsWithTheKnownNumbers) {
    seedRandomNumbers(1);
    EXPECT_EQ(nextRandomNumber(), 1804289383);
    EXPECT_EQ(nextRandomNumber(), 846930886);
    EXPECT_EQ(nextRandomNumber(), 1681692777);
    // Seeding again starts again.
    seedRandomNumbers(1);
    EXPECT_EQ(nextRandomNumber(), 1804289383);
}
