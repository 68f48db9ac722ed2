// A short list of plain values that keeps up to N of them inside itself and moves to
// the heap only past that, for the many tiny per-element lists of a mesh: a mesh of
// tens of thousands of elements would otherwise make as many heap blocks. It offers
// the part of std::vector's interface those lists use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>

template <class T, std::uint32_t N>
class InlineVector {
    // Elements move by their bytes and need no destruction.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(N > 0);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    InlineVector() = default;
    InlineVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    InlineVector(const InlineVector& o) { assign(o.begin(), o.end()); }
    InlineVector(InlineVector&& o) noexcept { Take(o); }
    ~InlineVector() { Release(); }

    InlineVector& operator=(const InlineVector& o)
    {
        if (this != &o)
            assign(o.begin(), o.end());
        return *this;
    }
    InlineVector& operator=(InlineVector&& o) noexcept
    {
        if (this != &o) {
            Release();
            Take(o);
        }
        return *this;
    }
    InlineVector& operator=(std::initializer_list<T> values)
    {
        assign(values.begin(), values.end());
        return *this;
    }

    void assign(const T* first, const T* last)
    {
        const size_type n = static_cast<size_type>(last - first);
        m_size = 0;
        reserve(n);
        if (n != 0)
            std::memmove(static_cast<void*>(data()), first, n * sizeof(T));
        m_size = static_cast<std::uint32_t>(n);
    }

    T* data() { return OnHeap() ? m_store.heap : std::launder(reinterpret_cast<T*>(m_store.local)); }
    const T* data() const
    {
        return OnHeap() ? m_store.heap : std::launder(reinterpret_cast<const T*>(m_store.local));
    }
    size_type size() const { return m_size; }
    size_type capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }

    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }

    T& operator[](size_type i) { return data()[i]; }
    const T& operator[](size_type i) const { return data()[i]; }
    T& at(size_type i)
    {
        if (i >= m_size)
            throw std::out_of_range("invalid vector<T> subscript");
        return data()[i];
    }
    const T& at(size_type i) const { return const_cast<InlineVector*>(this)->at(i); }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_size - 1]; }
    const T& back() const { return data()[m_size - 1]; }

    void push_back(const T& v)
    {
        if (m_size == m_capacity) {
            // v may live in this list: copy it before the storage moves.
            const T copy = v;
            Grow(static_cast<size_type>(m_capacity) * 2);
            std::construct_at(data() + m_size, copy);
        } else {
            std::construct_at(data() + m_size, v);
        }
        ++m_size;
    }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        push_back(T{std::forward<Args>(args)...});
        return back();
    }
    void pop_back() { --m_size; }
    void clear() { m_size = 0; }
    void reserve(size_type n)
    {
        if (n > m_capacity)
            Grow(n);
    }

private:
    bool OnHeap() const { return m_capacity > N; }

    void Grow(size_type n)
    {
        T* grown = std::allocator<T>().allocate(n);
        if (m_size != 0)
            std::memcpy(static_cast<void*>(grown), data(), m_size * sizeof(T));
        Release();
        m_store.heap = grown;
        m_capacity = static_cast<std::uint32_t>(n);
    }

    void Release()
    {
        if (OnHeap())
            std::allocator<T>().deallocate(m_store.heap, m_capacity);
        m_capacity = N;
    }

    // Leaves o empty and inline.
    void Take(InlineVector& o)
    {
        m_size = o.m_size;
        m_capacity = o.m_capacity;
        std::memcpy(static_cast<void*>(&m_store), &o.m_store, sizeof m_store);
        o.m_size = 0;
        o.m_capacity = N;
    }

    union Store {
        T* heap;
        alignas(T) std::byte local[N * sizeof(T)];
    };

    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = N;
    Store m_store{};
};
