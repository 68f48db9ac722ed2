/*
 * Maps picture coordinates to client pixels, paints a frame and turns left-button input into
 * marker picks and drags. Paint asks the derived class for its markers and keeps the list; hit
 * tests and drags work on that kept copy until the next Paint replaces it, so nothing can be
 * picked before the first Paint. Drawing, hit testing and dragging share one origin and zoom,
 * which panning shifts.
 */
#include "viewer/core/CCanvasWnd.h"

#include "geometry/ModelRounding.h"

#include "platform/CairoCanvas.h"
#include "render/UiUtils.h"
#include "viewer/core/ListControlTypes.h"

#include <cmath>

int CCanvasWnd::ScreenX(double x) const
{
    return modelunits::roundHalfUp(m_zoom * x + m_originX);
}

// Pixels grow downwards, hence the subtraction: with origin 200 and zoom 2, y = 30 lands on pixel
// 140.
int CCanvasWnd::ScreenY(double y) const
{
    return modelunits::roundHalfUp(m_originY - m_zoom * y);
}

platform::RgbaImage CCanvasWnd::Paint(int width, int height)
{
    m_clientRect = CRect(0, 0, width, height);
    // The surface draws on the canvas itself and gives its pixels once, at the end.
    platform::CairoCanvas buffer(width > 0 ? width : 1, height > 0 ? height : 1);
    Gdiplus::Graphics g(&buffer);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::SolidBrush background{Gdiplus::Color(m_backgroundColour)};
    g.FillRectangle(&background, 0, 0, width, height);
    DrawCanvas(&g);
    m_markers = GetMarkers();
    DrawMarkers(&g);
    const CRect& r = m_clientRect;
    Gdiplus::Pen light(Gdiplus::Color(0xFAFFFFFFu), 4.0f);
    g.DrawLine(&light, static_cast<int>(r.right), static_cast<int>(r.top), static_cast<int>(r.right),
               static_cast<int>(r.bottom));
    g.DrawLine(&light, static_cast<int>(r.left), static_cast<int>(r.bottom), static_cast<int>(r.right),
               static_cast<int>(r.bottom));
    Gdiplus::Pen dark(Gdiplus::Color(0x96000000u), 2.0f);
    g.DrawLine(&dark, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.left),
               static_cast<int>(r.bottom));
    g.DrawLine(&dark, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
               static_cast<int>(r.top));
    g.Flush();
    return buffer.ToImage();
}

void CCanvasWnd::DrawMarkers(Gdiplus::Graphics* graphics)
{
    const int count = static_cast<int>(m_markers.size());
    // The fresh list may be shorter than the one picked from: index 4 among three markers becomes
    // 2, and with no markers it becomes -1.
    if (m_selected >= count)
        m_selected = count - 1;
    for (int i = 0; i < count; ++i) {
        const selectPoint& m = m_markers[static_cast<std::size_t>(i)];
        Gdiplus::Color colour(i == m_selected ? 0xFF0000C8u : 0xFFFF0000u);
        UiUtils::DrawMarker(*graphics, ScreenX(m.modelPoint.x), ScreenY(m.modelPoint.y), colour, m.pickRadius);
    }
}

int CCanvasWnd::HitTestMarker(int x, int y) const
{
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        const selectPoint& m = m_markers[i];
        const double dx = ScreenX(m.modelPoint.x) - x;
        const double dy = ScreenY(m.modelPoint.y) - y;
        // The edge itself misses: with pickRadius 5, an offset of (3, 4) is not a hit. Where
        // markers overlap, the lowest index wins.
        if (m.pickRadius > std::sqrt(dx * dx + dy * dy))
            return static_cast<int>(i);
    }
    return -1;
}

void CCanvasWnd::OnLButtonDown(int x, int y)
{
    m_buttonDown = CPoint(x, y);
    m_selected = HitTestMarker(x, y);
    m_dragging = m_selected >= 0 && m_selected < static_cast<int>(m_markers.size());
    if (m_host)
        m_host->MarkerMessage(m_selected);
}

void CCanvasWnd::OnMouseMove(int x, int y, UINT flags)
{
    m_lastMouse = CPoint(x, y);
    // An exact comparison, so a drag pauses while Shift or Ctrl is also held.
    if (flags == listctl::MK_LBUTTON && m_dragging && m_selected >= 0 &&
        m_selected < static_cast<int>(m_markers.size())) {
        selectPoint& marker = m_markers[static_cast<std::size_t>(m_selected)];
        marker.modelPoint.x = (x - m_originX) / m_zoom;
        marker.modelPoint.y = (m_originY - y) / m_zoom;
        // The next Paint refills m_markers from GetMarkers, so an override must store the new
        // position for the move to last.
        OnMarkerMoved(marker);
        Invalidate();
    }
    if (m_panning) {
        m_originX = m_panStartOrigin.x + (x - m_panStartMouse.x);
        m_originY = m_panStartOrigin.y + (y - m_panStartMouse.y);
        Invalidate();
    }
}

void CCanvasWnd::OnLButtonUp(int, int)
{
    if (m_dragging && m_host)
        m_host->MarkerMessage(m_selected);
    m_dragging = false;
    Invalidate(true);
}

void CCanvasWnd::BeginPan(int x, int y)
{
    m_panning = true;
    // Moves are measured from these start values, not from the previous move.
    m_panStartOrigin = CPoint(m_originX, m_originY);
    m_panStartMouse = CPoint(x, y);
}
