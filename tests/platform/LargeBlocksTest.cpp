#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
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

TEST(LargeBlockAllocator, ASizeBeyondAddressesIsRefused)
{
    platform::LargeBlockAllocator<std::int64_t> allocator;
    EXPECT_THROW(allocator.allocate(static_cast<std::size_t>(-1) / 4), std::bad_alloc);
}

} // namespace
