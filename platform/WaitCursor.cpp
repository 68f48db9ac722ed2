/*
 * Counts the live wait cursors of the process and calls the installed hook when the count leaves 0
 * and when it returns there.
 */
#include "platform/WaitCursor.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& HookLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void(bool)>& Hook()
{
    static std::function<void(bool)> hook;
    return hook;
}

int& Depth()
{
    static int depth = 0;
    return depth;
}

} // namespace

std::function<void(bool)> platform::SetWaitCursorHook(std::function<void(bool)> hook)
{
    const std::lock_guard<std::mutex> guard(HookLock());
    std::swap(Hook(), hook);
    return hook;
}

CWaitCursor::CWaitCursor()
{
    const std::lock_guard<std::mutex> guard(HookLock());
    // The hook runs with the lock held, so it must not create a CWaitCursor or replace the hook.
    if (Depth()++ == 0 && Hook())
        Hook()(true);
}

CWaitCursor::~CWaitCursor()
{
    const std::lock_guard<std::mutex> guard(HookLock());
    if (--Depth() == 0 && Hook())
        Hook()(false);
}
