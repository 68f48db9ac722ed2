// The window object of the design code: an identity (HWND) that window messages
// are addressed to. The host's real windows (the viewer's frame and views) derive
// from it; the libraries only keep window pointers and handles and send or post
// messages to them through the host-message sink (platform/HostMessages.h), and ask
// a dialog for its controls and their rectangles through the host's overrides.
#pragma once

#include "platform/Object.h"
#include "platform/Rect.h"
#include "platform/Types.h"

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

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

    // What the host's windows answer about their controls and placement. A window
    // the host does not back has no controls and empty rectangles, and moves nowhere.
    // The child control with the id, null when there is none.
    virtual CWnd* GetDlgItem(int id) const;
    // The client area, its top left at (0, 0).
    virtual void GetClientRect(LPRECT rect) const;
    // The window's rectangle in screen coordinates.
    virtual void GetWindowRect(LPRECT rect) const;
    // Converts a screen rectangle to this window's client coordinates.
    virtual void ScreenToClient(LPRECT rect) const;
    // Moves and sizes the window (client coordinates of its parent); flags are SWP_*.
    virtual BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);

    HWND m_hWnd = nullptr;
};
