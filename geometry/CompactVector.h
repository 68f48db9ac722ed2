// A list of plain values that takes one pointer in its owner, its size kept with the
// values: for per-element lists that are nearly always empty, such as the fibre and
// tape pieces of a mesh element, where three std::vectors would triple the memory a
// load writes and frees for every element. It offers the part of std::vector's
// interface those lists use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
class CompactVector {
    // Elements move by their bytes and need no destruction.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(alignof(T) <= alignof(std::max_align_t));

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    CompactVector() = default;
    CompactVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    CompactVector(const CompactVector& o) { assign(o.begin(), o.end()); }
    CompactVector(CompactVector&& o) noexcept : m_block(std::exchange(o.m_block, nullptr)) {}
    ~CompactVector() { Release(); }

    CompactVector& operator=(const CompactVector& o)
    {
        if (this != &o)
            assign(o.begin(), o.end());
        return *this;
    }
    CompactVector& operator=(CompactVector&& o) noexcept
    {
        if (this != &o) {
            Release();
            m_block = std::exchange(o.m_block, nullptr);
        }
        return *this;
    }
    CompactVector& operator=(std::initializer_list<T> values)
    {
        assign(values.begin(), values.end());
        return *this;
    }

    void assign(const T* first, const T* last)
    {
        const size_type n = static_cast<size_type>(last - first);
        clear();
        reserve(n);
        if (n != 0) {
            std::memmove(static_cast<void*>(data()), first, n * sizeof(T));
            m_block->size = static_cast<std::uint32_t>(n);
        }
    }

    T* data() { return m_block ? Values(m_block) : nullptr; }
    const T* data() const { return m_block ? Values(m_block) : nullptr; }
    size_type size() const { return m_block ? m_block->size : 0; }
    size_type capacity() const { return m_block ? m_block->capacity : 0; }
    bool empty() const { return size() == 0; }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    T& operator[](size_type i) { return data()[i]; }
    const T& operator[](size_type i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size() - 1]; }
    const T& back() const { return data()[size() - 1]; }

    void push_back(const T& v)
    {
        if (size() == capacity()) {
            // v may live in this list: copy it before the storage moves.
            const T copy = v;
            Grow(std::max<size_type>(1, 2 * capacity()));
            std::memcpy(static_cast<void*>(data() + size()), &copy, sizeof(T));
        } else {
            std::memcpy(static_cast<void*>(data() + size()), &v, sizeof(T));
        }
        ++m_block->size;
    }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        push_back(T{std::forward<Args>(args)...});
        return back();
    }
    void pop_back() { --m_block->size; }
    void clear()
    {
        if (m_block)
            m_block->size = 0;
    }
    void reserve(size_type n)
    {
        if (n > capacity())
            Grow(n);
    }

private:
    // The values follow their header in one heap block.
    struct Block {
        std::uint32_t size;
        std::uint32_t capacity;
    };
    static constexpr size_type kValuesAt = (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T);

    static T* Values(Block* b) { return std::launder(reinterpret_cast<T*>(reinterpret_cast<std::byte*>(b) + kValuesAt)); }
    static const T* Values(const Block* b)
    {
        return std::launder(reinterpret_cast<const T*>(reinterpret_cast<const std::byte*>(b) + kValuesAt));
    }

    void Grow(size_type n)
    {
        auto* grown = static_cast<Block*>(::operator new(kValuesAt + n * sizeof(T)));
        grown->size = static_cast<std::uint32_t>(size());
        grown->capacity = static_cast<std::uint32_t>(n);
        if (grown->size != 0)
            std::memcpy(static_cast<void*>(Values(grown)), data(), grown->size * sizeof(T));
        Release();
        m_block = grown;
    }
    void Release()
    {
        // Most lists never had a block: no call into the allocator for them.
        if (m_block) {
            ::operator delete(m_block);
            m_block = nullptr;
        }
    }

    Block* m_block = nullptr;
};
