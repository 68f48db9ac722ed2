// An allocator for node containers of many equal nodes (a model's element map): the
// nodes are carved from a few large blocks and a freed node is kept for the next one,
// so building and freeing a model of ten thousand elements costs a few allocations
// instead of one per element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace rigbeam {

// Fixed-size slots in blocks that are given back only when the pool goes. The slot
// size is the first size asked for; any other size is passed to the heap.
class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool()
    {
        for (void* block : m_blocks)
            ::operator delete(block);
    }

    void* Allocate(size_t bytes)
    {
        if (m_slot == 0)
            m_slot = RoundedSlot(bytes);
        if (RoundedSlot(bytes) != m_slot)
            return ::operator new(bytes);
        if (m_free != nullptr) {
            FreeSlot* slot = m_free;
            m_free = slot->next;
            return slot;
        }
        if (m_next == m_end)
            Grow();
        void* slot = m_next;
        m_next += m_slot;
        return slot;
    }

    void Deallocate(void* p, size_t bytes)
    {
        if (RoundedSlot(bytes) != m_slot) {
            ::operator delete(p);
            return;
        }
        m_free = ::new (p) FreeSlot{m_free};
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    static constexpr size_t kAlign = alignof(std::max_align_t);
    static size_t RoundedSlot(size_t bytes)
    {
        bytes = std::max(bytes, sizeof(FreeSlot));
        return (bytes + kAlign - 1) / kAlign * kAlign;
    }
    // Blocks double from a few slots up to a cap, so a small map stays small and a
    // large one needs few blocks.
    void Grow()
    {
        const size_t slots = m_blockSlots;
        m_blockSlots = std::min<size_t>(2 * m_blockSlots, 4096);
        m_blocks.reserve(m_blocks.size() + 1);
        auto* block = static_cast<std::byte*>(::operator new(slots * m_slot));
        m_blocks.push_back(block);
        m_next = block;
        m_end = block + slots * m_slot;
    }

    size_t m_slot = 0;
    FreeSlot* m_free = nullptr;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
    size_t m_blockSlots = 8;
    std::vector<void*> m_blocks;
};

// Allocates single nodes from a shared pool, arrays from the heap. An allocator made
// without a pool is the plain heap. The pool is shared by the allocator's copies and
// travels with the container's nodes on move and swap, so a node never outlives the
// pool it came from; a copied container starts on the plain heap.
template <class T>
class NodePoolAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    NodePoolAllocator() = default;
    explicit NodePoolAllocator(std::shared_ptr<NodePool> pool) : m_pool(std::move(pool)) {}
    template <class U>
    NodePoolAllocator(const NodePoolAllocator<U>& other) : m_pool(other.Pool())
    {
    }

    T* allocate(size_t n)
    {
        if (m_pool == nullptr || n != 1)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(m_pool->Allocate(sizeof(T)));
    }
    void deallocate(T* p, size_t n)
    {
        if (m_pool == nullptr || n != 1)
            std::allocator<T>().deallocate(p, n);
        else
            m_pool->Deallocate(p, sizeof(T));
    }
    NodePoolAllocator select_on_container_copy_construction() const { return NodePoolAllocator(); }

    const std::shared_ptr<NodePool>& Pool() const { return m_pool; }

    template <class U>
    bool operator==(const NodePoolAllocator<U>& other) const
    {
        return m_pool == other.Pool();
    }

private:
    static_assert(alignof(T) <= alignof(std::max_align_t));
    std::shared_ptr<NodePool> m_pool;
};

} // namespace rigbeam
