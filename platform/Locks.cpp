// Recursive timed locks and the process's table of named locks.
#include "platform/Locks.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace platform {

struct TimedLock::State {
    std::mutex mutex;
    std::condition_variable released;
    std::thread::id owner;
    unsigned count = 0;
};

TimedLock::TimedLock() : m_state(std::make_unique<State>()) {}
TimedLock::~TimedLock() = default;

void TimedLock::lock()
{
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(m_state->mutex);
    if (m_state->count > 0 && m_state->owner == self) {
        ++m_state->count;
        return;
    }
    m_state->released.wait(guard, [&] { return m_state->count == 0; });
    m_state->owner = self;
    m_state->count = 1;
}

bool TimedLock::try_lock() { return try_lock_for(std::chrono::milliseconds(0)); }

bool TimedLock::try_lock_for(std::chrono::milliseconds timeout)
{
    const auto self = std::this_thread::get_id();
    // The steady clock: a change of the wall clock neither stretches nor cuts the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::max(timeout, std::chrono::milliseconds(0));
    std::unique_lock<std::mutex> guard(m_state->mutex);
    if (m_state->count > 0 && m_state->owner == self) {
        ++m_state->count;
        return true;
    }
    if (!m_state->released.wait_until(guard, deadline, [&] { return m_state->count == 0; }))
        return false;
    m_state->owner = self;
    m_state->count = 1;
    return true;
}

bool TimedLock::Release()
{
    std::unique_lock<std::mutex> guard(m_state->mutex);
    if (m_state->count == 0 || m_state->owner != std::this_thread::get_id())
        return false;
    if (--m_state->count == 0) {
        m_state->owner = std::thread::id();
        guard.unlock();
        m_state->released.notify_one();
    }
    return true;
}

bool TimedLock::HeldByThisThread() const
{
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->count > 0 && m_state->owner == std::this_thread::get_id();
}

namespace {

TimedLock& lockOfName(const std::string& name)
{
    // The few names of the suite; entries are never removed, so a reference stays valid.
    static std::mutex tableMutex;
    static std::map<std::string, std::unique_ptr<TimedLock>>* table =
        new std::map<std::string, std::unique_ptr<TimedLock>>; // never destroyed: locks may be used during exit
    std::lock_guard<std::mutex> guard(tableMutex);
    auto& entry = (*table)[name];
    if (!entry)
        entry = std::make_unique<TimedLock>();
    return *entry;
}

// What a mutex handle refers to; a handle of an unnamed mutex owns its lock.
struct MutexHandle {
    TimedLock* lock = nullptr;
    std::unique_ptr<TimedLock> own;
};

// Open handles, so that a stray or closed handle is refused instead of followed.
struct HandleTable {
    std::mutex mutex;
    std::set<MutexHandle*> open;
};

HandleTable& handles()
{
    static HandleTable* t = new HandleTable; // never destroyed, like the named locks
    return *t;
}

MutexHandle* asMutex(HANDLE h)
{
    HandleTable& t = handles();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto* m = static_cast<MutexHandle*>(h);
    return t.open.count(m) ? m : nullptr;
}

} // namespace

NamedLock::NamedLock(const char* name) : m_lock(&lockOfName(name ? name : "")) {}

} // namespace platform

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, const char* lpName)
{
    auto* handle = new platform::MutexHandle;
    if (lpName) {
        handle->lock = &platform::lockOfName(lpName);
    } else {
        handle->own = std::make_unique<platform::TimedLock>();
        handle->lock = handle->own.get();
    }
    {
        platform::HandleTable& t = platform::handles();
        std::lock_guard<std::mutex> guard(t.mutex);
        t.open.insert(handle);
    }
    if (bInitialOwner)
        handle->lock->lock();
    return handle;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    platform::MutexHandle* m = platform::asMutex(hHandle);
    if (!m)
        return WAIT_FAILED;
    if (dwMilliseconds == INFINITE) {
        m->lock->lock();
        return WAIT_OBJECT_0;
    }
    return m->lock->try_lock_for(std::chrono::milliseconds(dwMilliseconds)) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL ReleaseMutex(HANDLE hMutex)
{
    platform::MutexHandle* m = platform::asMutex(hMutex);
    return m && m->lock->Release() ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE hObject)
{
    auto* m = static_cast<platform::MutexHandle*>(hObject);
    {
        platform::HandleTable& t = platform::handles();
        std::lock_guard<std::mutex> guard(t.mutex);
        if (t.open.erase(m) == 0)
            return FALSE;
    }
    delete m;
    return TRUE;
}
