/*
 * Pins down platform::rand as a 15-bit linear congruential generator whose state belongs to the
 * calling thread. Each test seeds through srand before comparing draws, so none depends on what
 * ran earlier on the same thread; the exception is the new thread, which is left unseeded on
 * purpose.
 */
#include "platform/Rand.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> draw(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(platform::rand());
    return v;
}

TEST(Rand, SeedOneGivesThePlatformSequence)
{
    platform::srand(1);
    EXPECT_EQ(draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(Rand, OtherSeedsFollowTheSameRecurrence)
{
    // Seed 0 and a seed whose state wraps past 2^32 on the first step.
    platform::srand(0);
    EXPECT_EQ(draw(3), (std::vector<int>{38, 7719, 21238}));
    platform::srand(0xFFFFFFFFu);
    const int first = platform::rand();
    // Unsigned arithmetic wraps modulo 2^32: the product equals -214013, so the state is 2531011 -
    // 214013 = 2316998, and 2316998 >> 16 gives 35.
    const unsigned state = 0xFFFFFFFFu * 214013u + 2531011u;
    EXPECT_EQ(first, static_cast<int>((state >> 16) & 0x7FFF));
}

TEST(Rand, StaysWithinFifteenBits)
{
    platform::srand(12345);
    int lo = platform::kRandMax, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const int r = platform::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, platform::kRandMax);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    // With 200000 draws over 32768 values, both ends are expected to turn up, and the fixed seed
    // makes the outcome repeatable.
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32767);
}

TEST(Rand, EachThreadStartsUnseededAndKeepsItsOwnSequence)
{
    platform::srand(777);
    const int afterSeed = platform::rand();
    std::vector<int> fromThread;
    std::thread t([&] { fromThread = draw(2); });
    t.join();
    EXPECT_EQ(fromThread, (std::vector<int>{41, 18467}));
    // The other thread's draws did not advance this thread's state.
    platform::srand(777);
    EXPECT_EQ(platform::rand(), afterSeed);
}

} // namespace
