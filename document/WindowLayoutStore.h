// Keeps the controls of a resizable host dialog in place: it remembers how far each
// control stood from the window's right and bottom edges and how large it was, and
// moves or stretches it when the client area changes size.
#pragma once

#include <map>

class CWnd;

class WindowLayoutStore {
public:
    // For one direction: AlignMove keeps the size and the far edge's margin,
    // AlignStretch keeps the near edge and the far edge's margin, AlignFixed leaves
    // the control alone.
    enum Alignment { AlignMove = 0, AlignStretch = 1, AlignFixed = 2 };

    struct ControlLayout {
        Alignment horizontal = AlignFixed;
        Alignment vertical = AlignFixed;
        // Client width (height) minus the control's right (bottom) edge when recorded.
        int rightMargin = 0;
        int bottomMargin = 0;
        int width = 0;
        int height = 0;
    };

    // Records the control's place in the window's client area, replacing an entry of
    // the same id; nothing for a null window, an id that is not positive or a window
    // without that control.
    void SaveInitialState(CWnd* window, int controlId, Alignment horizontal, Alignment vertical);
    // Places a recorded control for the new client size, without activating it or
    // changing its z-order; nothing for an id never recorded or a missing control.
    void DoResize(CWnd* window, int controlId, int clientWidth, int clientHeight) const;
    // DoResize for every recorded id, ascending.
    void DoResizeAll(CWnd* window, int clientWidth, int clientHeight) const;
    bool Empty() const { return m_layouts.empty(); }

private:
    std::map<int, ControlLayout> m_layouts;
};
