// Locks of the design code. Named locks stand for the named system mutexes that
// serialise OpenGL drawing among views ("QUORR_VELT_OpenGL_lock") and sail surface
// rebuilds ("rebuild_sail_surface"): one lock per name in the process, recursive
// for the thread that holds it, and waiting threads sleep instead of polling.
// A TimedLock is the per-view lock around a view's context and scene.
//
// The names reach across the process, not across processes: two programs of the
// suite running at once no longer wait for each other's frames.
#pragma once

#include "platform/Types.h"

#include <chrono>
#include <memory>

namespace platform {

// A recursive lock with timed waits. The thread that holds it may take it again
// and must release it as often as it took it. Meets the standard Lockable and
// TimedLockable requirements, so std::unique_lock and std::lock_guard work.
class TimedLock {
public:
    TimedLock();
    ~TimedLock();
    TimedLock(const TimedLock&) = delete;
    TimedLock& operator=(const TimedLock&) = delete;

    void lock();
    bool try_lock();
    bool try_lock_for(std::chrono::milliseconds timeout);
    template <class Rep, class Period>
    bool try_lock_for(std::chrono::duration<Rep, Period> timeout)
    {
        return try_lock_for(std::chrono::ceil<std::chrono::milliseconds>(timeout));
    }
    void unlock() { Release(); }

    // Gives one hold back; false (and nothing changes) when the calling thread holds none.
    bool Release();
    // True when the calling thread holds the lock.
    bool HeldByThisThread() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The process's lock of a name. Every NamedLock of the same name, on any thread,
// refers to the same lock.
class NamedLock {
public:
    explicit NamedLock(const char* name);

    void lock() { m_lock->lock(); }
    bool try_lock() { return m_lock->try_lock(); }
    bool try_lock_for(std::chrono::milliseconds timeout) { return m_lock->try_lock_for(timeout); }
    void unlock() { m_lock->unlock(); }
    bool Release() { return m_lock->Release(); }
    bool HeldByThisThread() const { return m_lock->HeldByThisThread(); }

private:
    TimedLock* m_lock; // lives as long as the process
};

// Holds the lock of a name for a scope, waiting as long as it takes.
class NamedLockGuard {
public:
    explicit NamedLockGuard(const char* name) : m_lock(name) { m_lock.lock(); }
    ~NamedLockGuard() { m_lock.unlock(); }
    NamedLockGuard(const NamedLockGuard&) = delete;
    NamedLockGuard& operator=(const NamedLockGuard&) = delete;

private:
    NamedLock m_lock;
};

} // namespace platform

// The system mutex calls, for code that opens a named mutex, waits on it, releases
// it and closes its handle. The handle refers to the process's lock of the name
// (a fresh unnamed lock for a null name).
using HANDLE = void*;
struct _SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = _SECURITY_ATTRIBUTES*;

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000u;
constexpr DWORD WAIT_ABANDONED = 0x00000080u;
constexpr DWORD WAIT_TIMEOUT = 0x00000102u;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// A handle to the named lock, taken at once when bInitialOwner is set; null on failure.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpAttributes, BOOL bInitialOwner, const char* lpName);
// Waits up to dwMilliseconds (INFINITE: without limit) to own the mutex:
// WAIT_OBJECT_0 once owned, WAIT_TIMEOUT when the time ran out, WAIT_FAILED for a
// handle that is not a mutex. The wait sleeps; a zero time-out only tries.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
// Gives back one hold; FALSE when the calling thread does not own the mutex.
BOOL ReleaseMutex(HANDLE hMutex);
// Closes the handle (a lock still owned stays owned). FALSE for a handle not made here.
BOOL CloseHandle(HANDLE hObject);
