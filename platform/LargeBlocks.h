// Storage for lists of many megabytes that are filled once, such as the element lists
// of a CFD part: each such block is mapped on its own and asks for 2 MB pages. Fresh
// memory is paid for page by page on first touch, which on a virtual machine costs
// tens of microseconds a 4 KB page (a third of a second for a million-triangle part);
// and a block of its own goes back whole when freed, instead of growing the shared
// heap whose release then makes the next large list pay again. Smaller lists take the
// ordinary heap. A few blocks freed lately are kept for the next large lists, with
// their pages left to the kernel to take back when memory runs short.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

// Blocks of at least this many bytes are mapped.
inline constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;

// A mapping of at least bytes, its contents undefined; throws std::bad_alloc.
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

// The allocator above for lists of plain records that are written right after the list
// is sized: sizing leaves each new element as default-initialisation does (a record
// without member initialisers: unset), so a list of millions is written once instead of
// being cleared first.
template <class T>
class FillLaterAllocator : public LargeBlockAllocator<T> {
public:
    FillLaterAllocator() = default;
    template <class U>
    FillLaterAllocator(const FillLaterAllocator<U>&) noexcept
    {
    }

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// count values of T, left uninitialised, in storage of LargeBlockAllocator: a block
// read whole and dropped soon after, such as a part's coordinates on their way into
// its nodes, takes kept pages instead of paying for fresh ones.
template <class T>
class LargeBuffer {
public:
    LargeBuffer() = default;
    explicit LargeBuffer(std::size_t count) : m_data(LargeBlockAllocator<T>().allocate(count)), m_count(count) {}
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;
    ~LargeBuffer()
    {
        if (m_data != nullptr)
            LargeBlockAllocator<T>().deallocate(m_data, m_count);
    }

    T* data() const { return m_data; }
    std::size_t size() const { return m_count; }

private:
    T* m_data = nullptr;
    std::size_t m_count = 0;
};

} // namespace platform
