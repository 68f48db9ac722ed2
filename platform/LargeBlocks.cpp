// Mapped blocks for large lists.
#include "platform/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {

// The large page size: a block starts on such a boundary and spans whole ones, so that
// every part of it can be backed by large pages.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::size_t MappedBytes(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

} // namespace

void* MapLargeBlock(std::size_t bytes)
{
    if (bytes > static_cast<std::size_t>(-1) - 2 * kLargePage)
        throw std::bad_alloc();
    const std::size_t size = MappedBytes(bytes);
    // Room to slide the block onto a boundary; the ends beyond it are given back.
    void* area = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned > start)
        munmap(area, aligned - start);
    if (const std::size_t tail = start + size + kLargePage - (aligned + size); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Advice only: where large pages are not to be had, the block keeps small ones.
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void UnmapLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (block != nullptr)
        munmap(block, MappedBytes(bytes));
}

} // namespace platform
