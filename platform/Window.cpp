// What a window that no host backs answers: no controls, empty rectangles, no moves.
#include "platform/Window.h"

CWnd* CWnd::GetDlgItem(int) const { return nullptr; }

void CWnd::GetClientRect(LPRECT rect) const
{
    if (rect != nullptr)
        *rect = RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    if (rect != nullptr)
        *rect = RECT{0, 0, 0, 0};
}

void CWnd::ScreenToClient(LPRECT) const {}

BOOL CWnd::SetWindowPos(const CWnd*, int, int, int, int, UINT) { return FALSE; }
