// The busy cursor a long operation shows while it runs. The host installs the hook
// that shows and hides it; without a host a wait cursor does nothing.
#pragma once

#include <functional>

namespace platform {

// Called with true when the first wait cursor of the process starts and with false when
// the last one ends; returns the hook it replaces. An empty hook uninstalls.
std::function<void(bool)> SetWaitCursorHook(std::function<void(bool)> hook);

} // namespace platform

// Shows the wait cursor for its lifetime; nested ones show it once.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
