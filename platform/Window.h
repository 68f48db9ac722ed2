// The window object of the design code: an identity (HWND) that window messages
// are addressed to. The host's real windows (the viewer's frame and views) derive
// from it; the libraries only keep window pointers and handles and send or post
// messages to them through the host-message sink (platform/HostMessages.h).
#pragma once

#include "platform/Object.h"
#include "platform/Types.h"

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}
    ~CWnd() override = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }

    // Queued for the host's dispatcher; FALSE when the window has no handle or no
    // host takes messages.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Delivered at once on the calling thread; 0 when the window has no handle or
    // no host takes messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    HWND m_hWnd = nullptr;
};
