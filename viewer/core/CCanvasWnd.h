// A window that paints a two-dimensional picture through a back buffer: an origin in
// pixels and a zoom (the picture's y axis up), content drawn by a derived class, and
// round markers the left button picks and drags. Panning is started and stopped by a
// derived class. The toolkit's widget shows the painted buffer and passes the mouse
// on; it repaints, and hears of picked markers, through CanvasHost.
#pragma once

#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "platform/Rect.h"
#include "platform/RgbaImage.h"

#include <vector>

class CanvasHost {
public:
    virtual ~CanvasHost() = default;
    virtual void Invalidate(bool /*erase*/) {}
    // The parent's "marker" message: the selected index, -1 for none.
    virtual void MarkerMessage(int /*selected*/) {}
};

class CCanvasWnd {
public:
    CCanvasWnd() = default;
    virtual ~CCanvasWnd() = default;
    CCanvasWnd(const CCanvasWnd&) = delete;
    CCanvasWnd& operator=(const CCanvasWnd&) = delete;

    void SetHost(CanvasHost* host) { m_host = host; }

    // The content, into the back buffer.
    virtual void DrawCanvas(Gdiplus::Graphics* graphics) = 0;
    // The markers; the model point is the position, pickRadius the radius in pixels.
    virtual std::vector<selectPoint> GetMarkers() { return {}; }
    virtual void OnMarkerMoved(selectPoint& /*marker*/) {}

    // Picture to client pixels.
    int ScreenX(double x) const;
    int ScreenY(double y) const;

    // The whole paint into a new back buffer of the client's size (an empty client
    // gives a 1 x 1 buffer), returned as its pixels.
    platform::RgbaImage Paint(int width, int height);
    void DrawMarkers(Gdiplus::Graphics* graphics);
    int HitTestMarker(int x, int y) const;

    void OnLButtonDown(int x, int y);
    // flags are the MK_ key-state flags.
    void OnMouseMove(int x, int y, UINT flags);
    void OnLButtonUp(int x, int y);
    void BeginPan(int x, int y);
    void EndPan() { m_panning = false; }

    int m_originX = 0;
    int m_originY = 0;
    double m_zoom = 1.0;
    Gdiplus::ARGB m_backgroundColour = 0xFF000000u;

    const CRect& ClientRect() const { return m_clientRect; }
    int GetSelectedMarker() const { return m_selected; }
    bool IsDragging() const { return m_dragging; }
    bool IsPanning() const { return m_panning; }
    const std::vector<selectPoint>& Markers() const { return m_markers; }

protected:
    void Invalidate(bool erase = false)
    {
        if (m_host)
            m_host->Invalidate(erase);
    }
    CPoint m_buttonDown;
    CPoint m_lastMouse;

private:
    CanvasHost* m_host = nullptr;
    CRect m_clientRect;
    std::vector<selectPoint> m_markers;
    int m_selected = -1;
    bool m_dragging = false;
    bool m_panning = false;
    CPoint m_panStartOrigin;
    CPoint m_panStartMouse;
};
