// The viewer's window handles, their messages and the design-changed relay.
#include "viewer/core/ViewerWindows.h"

#include "sail/CBasicSail.h"

#include <algorithm>

// The map is sorted by handle, so each window also takes a rising number from m_next, by which
// Descendants restores the order of adding.
HWND ViewerWindows::Add(HWND parent, Handler handler)
{
    const HWND window = platform::NewWindowHandle();
    m_windows[window] = Window{parent, std::move(handler), m_next++};
    return window;
}

void ViewerWindows::Remove(HWND window)
{
    // The list is complete before the first erase, because the walk up the parents needs the
    // entries in between.
    for (HWND below : Descendants(window))
        m_windows.erase(below);
    m_windows.erase(window);
}

void ViewerWindows::SetHandler(HWND window, Handler handler)
{
    const auto it = m_windows.find(window);
    if (it != m_windows.end())
        it->second.handler = std::move(handler);
}

std::vector<HWND> ViewerWindows::Descendants(HWND window) const
{
    std::vector<std::pair<unsigned long long, HWND>> found;
    for (const auto& [handle, w] : m_windows) {
        // Walk up: a window is below when the given one is among its ancestors.
        for (HWND up = w.parent; up; ) {
            if (up == window) {
                found.emplace_back(w.order, handle);
                break;
            }
            // A parent that is no longer in the map ends the walk, so such a window counts as
            // below nothing further up.
            const auto it = m_windows.find(up);
            up = it == m_windows.end() ? nullptr : it->second.parent;
        }
    }
    // The order numbers differ, so they alone decide the sorting.
    std::sort(found.begin(), found.end());
    std::vector<HWND> handles;
    for (const auto& f : found)
        handles.push_back(f.second);
    return handles;
}

LRESULT ViewerWindows::RelayDesignChanged(HWND frame, HWND bar, WPARAM wParam, LPARAM lParam) const
{
    PostMessage(bar, WM_DESIGN_CHANGED, wParam, lParam);
    // The list is a copy, so a handler may add or remove windows during the loop. The frame is not
    // in its own list, so the relay does not start itself again.
    for (HWND window : Descendants(frame))
        SendMessage(window, WM_DESIGN_CHANGED, wParam, lParam);
    return 1;
}

LRESULT ViewerWindows::Deliver(const platform::HostMessage& message) const
{
    const auto it = m_windows.find(message.hWnd);
    if (it == m_windows.end() || !it->second.handler)
        return 0;
    // A copy: the handler may add or remove windows.
    const Handler handler = it->second.handler;
    return handler(message);
}
