#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using LargeBlockList = std::vector<std::int64_t, platform::LargeBlockAllocator<std::int64_t>>;

// Lists grow from the heap into mapped blocks and back out of them as they are copied,
// shrunk and freed, their values kept throughout.
TEST(LargeBlockAllocator, ListsGrowingPastTheMappedSizeKeepTheirValues)
{
    const std::size_t perBlock = platform::kLargeBlockBytes / sizeof(std::int64_t);
    for (std::size_t n : {std::size_t(10), perBlock - 1, perBlock, 3 * perBlock + 5}) {
        SCOPED_TRACE(n);
        LargeBlockList list;
        for (std::size_t i = 0; i < n; ++i)
            list.push_back(static_cast<std::int64_t>(i) * 7 - 3);
        const LargeBlockList copy = list;
        ASSERT_EQ(copy.size(), n);
        for (std::size_t i = 0; i < n; i += 997)
            EXPECT_EQ(copy[i], static_cast<std::int64_t>(i) * 7 - 3);
        EXPECT_EQ(copy.back(), static_cast<std::int64_t>(n - 1) * 7 - 3);
        list.resize(5);
        list.shrink_to_fit();
        EXPECT_EQ(list, LargeBlockList(copy.begin(), copy.begin() + 5));
    }
}

// Blocks given back are kept and handed out again; lists filled from several threads
// at once, over blocks that go round between them, each keep their own values.
TEST(LargeBlockAllocator, KeptBlocksServeListsOnSeveralThreadsWithoutMixingThem)
{
    const std::size_t perBlock = platform::kLargeBlockBytes / sizeof(std::int64_t);
    std::vector<std::thread> threads;
    std::array<bool, 4> intact{};
    for (std::size_t t = 0; t < intact.size(); ++t)
        threads.emplace_back([&intact, t, perBlock] {
            bool ok = true;
            for (int round = 0; round < 8; ++round) {
                const std::size_t n = perBlock * (1 + (t + static_cast<std::size_t>(round)) % 3);
                LargeBlockList list;
                list.reserve(n);
                for (std::size_t i = 0; i < n; ++i)
                    list.push_back(static_cast<std::int64_t>(i * 31 + t));
                for (std::size_t i = 0; i < n; i += 4093)
                    ok = ok && list[i] == static_cast<std::int64_t>(i * 31 + t);
            }
            intact[t] = ok;
        });
    for (std::thread& thread : threads)
        thread.join();
    for (bool ok : intact)
        EXPECT_TRUE(ok);
}

TEST(LargeBlockAllocator, ASizeBeyondAddressesIsRefused)
{
    platform::LargeBlockAllocator<std::int64_t> allocator;
    EXPECT_THROW(allocator.allocate(static_cast<std::size_t>(-1) / 4), std::bad_alloc);
}

} // namespace
