// Mapped blocks for large lists.
#include "platform/LargeBlocks.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace platform {

namespace {

// The large page size: a block starts on such a boundary and spans whole ones, so that
// every part of it can be backed by large pages.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::size_t MappedBytes(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

} // namespace

namespace {

// A few blocks given back lately stay mapped for the next large list: reading one CFD
// part after another would otherwise pay for every page again (the kernel clears each
// fresh page before it is first written). A kept block is marked free to the kernel,
// which takes its pages back when memory runs short; what stays is reused as it is.
class KeptBlocks {
public:
    // A kept block of at least size mapped bytes and at most twice that, or null.
    void* Take(std::size_t size)
    {
        std::lock_guard lock(m_mutex);
        for (Kept& k : m_kept)
            if (k.block != nullptr && k.size >= size && k.size / 2 <= size) {
                void* block = k.block;
                m_bytes -= k.size;
                k = Kept();
                return block;
            }
        return nullptr;
    }
    // Keeps the block when there is room; false when the caller must unmap it.
    bool Keep(void* block, std::size_t size)
    {
        std::lock_guard lock(m_mutex);
        if (size > kMostBytes - m_bytes)
            return false;
        for (Kept& k : m_kept)
            if (k.block == nullptr) {
                k = {block, size};
                m_bytes += size;
                return true;
            }
        return false;
    }

private:
    static constexpr std::size_t kMostBytes = std::size_t(256) << 20;
    struct Kept {
        void* block = nullptr;
        std::size_t size = 0;
    };
    std::mutex m_mutex;
    std::array<Kept, 4> m_kept{};
    std::size_t m_bytes = 0;
};

KeptBlocks& Kept()
{
    static KeptBlocks kept;
    return kept;
}

// A block of mapped size size, starting on a large-page boundary.
void* MapAligned(std::size_t size)
{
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

} // namespace

void* MapLargeBlock(std::size_t bytes)
{
    if (bytes > static_cast<std::size_t>(-1) - 2 * kLargePage)
        throw std::bad_alloc();
    const std::size_t size = MappedBytes(bytes);
    if (void* block = Kept().Take(size))
        return block;
    return MapAligned(size);
}

void UnmapLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (block == nullptr)
        return;
    const std::size_t size = MappedBytes(bytes);
#ifdef MADV_FREE
    if (madvise(block, size, MADV_FREE) == 0 && Kept().Keep(block, size))
        return;
#endif
    munmap(block, size);
}

} // namespace platform
