// A host dialog for the tests: a window at a place on the screen with child controls
// that report their rectangles and record how they were moved.
#pragma once

#include "platform/Window.h"

#include <map>
#include <memory>
#include <vector>

namespace testsupport {

class DialogWindow : public CWnd {
public:
    // One control; its rectangle is kept in screen coordinates, as the host keeps it.
    class Control : public CWnd {
    public:
        Control(const DialogWindow& dialog, int id, const RECT& screen) : m_dialog(dialog), m_id(id), m_screen(screen) {}
        void GetWindowRect(LPRECT rect) const override { *rect = m_screen; }
        BOOL SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) override
        {
            const POINT o = m_dialog.m_clientOrigin;
            m_screen = RECT{x + o.x, y + o.y, x + cx + o.x, y + cy + o.y};
            flagsSeen.push_back(flags);
            m_dialog.m_moves.push_back(m_id);
            return TRUE;
        }
        std::vector<UINT> flagsSeen;

    private:
        const DialogWindow& m_dialog;
        int m_id;
        RECT m_screen;
    };

    // A client area of width x height whose top left lies at origin on the screen.
    DialogWindow(POINT origin, int width, int height) : m_clientOrigin(origin), m_width(width), m_height(height) {}

    // Adds a control at the rectangle given in client coordinates.
    Control& AddControl(int id, const RECT& client)
    {
        const RECT screen{client.left + m_clientOrigin.x, client.top + m_clientOrigin.y,
                          client.right + m_clientOrigin.x, client.bottom + m_clientOrigin.y};
        auto& slot = m_controls[id];
        slot = std::make_unique<Control>(*this, id, screen);
        return *slot;
    }
    // The control's rectangle in client coordinates.
    RECT ClientRectOf(int id) const
    {
        RECT r{};
        m_controls.at(id)->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    }
    void Resize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    // The ids of the controls moved, in order.
    const std::vector<int>& Moves() const { return m_moves; }

    CWnd* GetDlgItem(int id) const override
    {
        const auto it = m_controls.find(id);
        return it == m_controls.end() ? nullptr : it->second.get();
    }
    void GetClientRect(LPRECT rect) const override { *rect = RECT{0, 0, m_width, m_height}; }
    void ScreenToClient(LPRECT rect) const override
    {
        rect->left -= m_clientOrigin.x;
        rect->right -= m_clientOrigin.x;
        rect->top -= m_clientOrigin.y;
        rect->bottom -= m_clientOrigin.y;
    }

private:
    POINT m_clientOrigin;
    int m_width;
    int m_height;
    std::map<int, std::unique_ptr<Control>> m_controls;
    mutable std::vector<int> m_moves;
};

} // namespace testsupport
