// Work a load leaves to be done the first time anything asks for its result, done once
// however many threads ask at once: readers test Pending() without the lock; the thread
// that does the work holds the lock, and the others wait on it and find the work done.
#pragma once

#include <atomic>
#include <mutex>

class BuiltOnFirstUse {
public:
    bool Pending() const { return m_pending.load(std::memory_order_acquire); }

    // Does `build` unless the work is done, another thread having done it while this
    // one waited for the lock.
    template <class Build>
    void Settle(Build&& build) const
    {
        const std::lock_guard lock(m_lock);
        if (!m_pending.load(std::memory_order_relaxed))
            return;
        build();
        m_pending.store(false, std::memory_order_release);
    }

    // For readers of what the work consumes, which must not see it freed part way:
    // take the lock, then ask StillPending.
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(m_lock); }
    bool StillPending() const { return m_pending.load(std::memory_order_relaxed); }

    // Once what the work needs is kept, before anyone reads it; or when it is dropped.
    void MarkPending() { m_pending.store(true, std::memory_order_release); }
    void MarkDone() { m_pending.store(false, std::memory_order_release); }

private:
    mutable std::atomic<bool> m_pending{false};
    mutable std::mutex m_lock;
};
