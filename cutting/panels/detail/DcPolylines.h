// Flat panels drawn into a device context: a panel point (y up) to a pixel (y down)
// with each coordinate rounded half up, a polyline as a move to its first point and
// lines to the others, and a 2-pixel point mark.
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "platform/Dc.h"

namespace dcpolylines {

struct ScreenMap {
    int x0;
    int y0;
    double k;

    POINT operator()(const Point2d& p) const
    {
        return POINT{x0 + modelunits::roundHalfUp(p.x * k), y0 - modelunits::roundHalfUp(p.y * k)};
    }
};

inline void DrawLine(CDC* dc, const ScreenMap& map, const Point2d* points, int n)
{
    if (points == nullptr || n <= 0)
        return;
    dc->MoveTo(map(points[0]));
    for (int i = 1; i < n; ++i)
        dc->LineTo(map(points[i]));
}

// A circle of radius 2 pixels about the point.
inline void PointMark(CDC* dc, const ScreenMap& map, const Point2d& p)
{
    constexpr int kRadius = 2;
    const POINT at = map(p);
    dc->Ellipse(at.x - kRadius, at.y - kRadius, at.x + kRadius, at.y + kRadius);
}

} // namespace dcpolylines
