// Recording and replaying the places of a dialog's controls.
#include "document/WindowLayoutStore.h"

#include "platform/Window.h"

namespace {

// The control's rectangle in the window's client coordinates.
RECT ControlRect(const CWnd& window, const CWnd& control)
{
    RECT r{0, 0, 0, 0};
    // The window rectangle comes in screen coordinates, hence the conversion that follows.
    control.GetWindowRect(&r);
    window.ScreenToClient(&r);
    return r;
}

// One direction: near and far edge for the new client extent.
void Place(WindowLayoutStore::Alignment alignment, int margin, int size, int clientExtent, LONG& nearEdge,
           LONG& farEdge)
{
    if (alignment == WindowLayoutStore::AlignFixed)
        return;
    // With a margin of 10 and a size of 80, a new extent of 500 puts the far edge at 490.
    // AlignMove then sets the near edge to 410; AlignStretch leaves it where it was, so the
    // control grows.
    farEdge = clientExtent - margin;
    if (alignment == WindowLayoutStore::AlignMove)
        nearEdge = farEdge - size;
}

} // namespace

void WindowLayoutStore::SaveInitialState(CWnd* window, int controlId, Alignment horizontal, Alignment vertical)
{
    if (window == nullptr || controlId <= 0)
        return;
    const CWnd* control = window->GetDlgItem(controlId);
    if (control == nullptr)
        return;
    RECT client{0, 0, 0, 0};
    window->GetClientRect(&client);
    const RECT r = ControlRect(*window, *control);
    ControlLayout layout;
    layout.horizontal = horizontal;
    layout.vertical = vertical;
    // Measured against the client area at the time of the call, so record before the window is
    // first resized. The margin is negative for a control that reaches past the edge.
    layout.rightMargin = client.right - client.left - r.right;
    layout.bottomMargin = client.bottom - client.top - r.bottom;
    layout.width = r.right - r.left;
    layout.height = r.bottom - r.top;
    m_layouts[controlId] = layout;
}

void WindowLayoutStore::DoResize(CWnd* window, int controlId, int clientWidth, int clientHeight) const
{
    if (window == nullptr)
        return;
    CWnd* control = window->GetDlgItem(controlId);
    // Looked up with find, since this const method must not add an entry for an unknown id.
    const auto it = m_layouts.find(controlId);
    if (control == nullptr || it == m_layouts.end())
        return;
    const ControlLayout& layout = it->second;
    // The present rectangle supplies the edges Place leaves alone; margins and sizes come from the
    // record, so repeated resizing does not accumulate drift.
    RECT r = ControlRect(*window, *control);
    Place(layout.horizontal, layout.rightMargin, layout.width, clientWidth, r.left, r.right);
    Place(layout.vertical, layout.bottomMargin, layout.height, clientHeight, r.top, r.bottom);
    control->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE | SWP_NOZORDER);
}

void WindowLayoutStore::DoResizeAll(CWnd* window, int clientWidth, int clientHeight) const
{
    for (const auto& entry : m_layouts)
        DoResize(window, entry.first, clientWidth, clientHeight);
}
