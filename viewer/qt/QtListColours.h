// Colours of the list controls on the toolkit: Windows colour values (0x00BBGGRR)
// through one helper, system colours from the palette's roles; and the scrolling both
// lists share.
#pragma once

#include "viewer/core/ListControlTypes.h"

#include "platform/Rect.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

namespace qtlist {

inline QColor FromColorRef(COLORREF c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

inline QColor SystemColour(const QPalette& palette, int role)
{
    switch (role) {
    case listctl::COLOR_WINDOW:
        return palette.color(QPalette::Base);
    case listctl::COLOR_WINDOWTEXT:
        return palette.color(QPalette::Text);
    case listctl::COLOR_HIGHLIGHT:
        return palette.color(QPalette::Highlight);
    case listctl::COLOR_HIGHLIGHTTEXT:
        return palette.color(QPalette::HighlightedText);
    case listctl::COLOR_BTNFACE:
        return palette.color(QPalette::Button);
    case listctl::COLOR_HOTLIGHT:
        return palette.color(QPalette::Link);
    default:
        return palette.color(QPalette::Base);
    }
}

// An invalid colour for "nothing filled".
inline QColor Resolve(const listctl::ResolvedColour& c, const QPalette& palette)
{
    switch (c.kind) {
    case listctl::ResolvedColour::Value:
        return FromColorRef(c.value);
    case listctl::ResolvedColour::System:
        return SystemColour(palette, c.role);
    case listctl::ResolvedColour::None:
        break;
    }
    return QColor();
}

inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline CRect ToCRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

// The DPI factor of the widget's screen (1 without one).
inline int ScreenDpiFactor(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (!screen)
        return 1;
    return listctl::DpiFactor(static_cast<int>(screen->logicalDotsPerInchX()),
                              static_cast<int>(screen->logicalDotsPerInchY()));
}

// Scrolls the table until row shows; false for a row outside its rows.
inline bool EnsureRowVisible(QTableView& view, int row, int rows)
{
    if (row < 0 || row >= rows)
        return false;
    view.scrollTo(view.model()->index(row, 0));
    return true;
}

inline void ScrollHorizontally(QTableView& view, int dx)
{
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + dx);
}

} // namespace qtlist
