// Storage for lists of many megabytes that are filled once, such as the element lists
// of a CFD part: each such block is mapped on its own and asks for 2 MB pages. Fresh
// memory is paid for page by page on first touch, which on a virtual machine costs
// tens of microseconds a 4 KB page (a third of a second for a million-triangle part);
// and a block of its own goes back whole when freed, instead of growing the shared
// heap whose release then makes the next large list pay again. Smaller lists take the
// ordinary heap.
#pragma once

#include <cstddef>
#include <new>

namespace platform {

// Blocks of at least this many bytes are mapped.
inline constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;

// A mapping of at least bytes, zero-filled on first touch; throws std::bad_alloc.
void* MapLargeBlock(std::size_t bytes);
// Returns a block from MapLargeBlock with the size it was asked for.
void UnmapLargeBlock(void* block, std::size_t bytes) noexcept;

template <class T>
class LargeBlockAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

public:
    using value_type = T;

    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlockBytes)
            return static_cast<T*>(MapLargeBlock(bytes));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlockBytes)
            UnmapLargeBlock(p, bytes);
        else
#if defined(__cpp_sized_deallocation)
            ::operator delete(p, bytes);
#else
            // clang before 17 leaves sized deallocation off unless asked.
            ::operator delete(p);
#endif
    }

    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace platform
