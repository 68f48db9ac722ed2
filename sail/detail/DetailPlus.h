// The plus a sail detail (a tell-tale, a window) is drawn as in the 2D side view: a
// vertical then a horizontal stroke of the given half-size through the point.
#pragma once

#include "geometry/Point2i.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"

namespace detailplus {

inline void Draw(CDC* dc, Point2i p, int half)
{
    dc->MoveTo(p.x, p.y - half);
    dc->LineTo(p.x, p.y + half);
    dc->MoveTo(p.x - half, p.y);
    dc->LineTo(p.x + half, p.y);
}

inline void Draw(Gdiplus::Graphics& g, Gdiplus::Pen& pen, Point2i p, int half)
{
    g.DrawLine(&pen, p.x, p.y - half, p.x, p.y + half);
    g.DrawLine(&pen, p.x - half, p.y, p.x + half, p.y);
}

} // namespace detailplus
