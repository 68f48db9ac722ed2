// The developed cross panel drawn into a device context: its cut lines in the edge
// colours, its seam, tabling and detail lines, and on request its triangles.
#include "cutting/CrossPanel2d.h"

#include "geometry/ModelRounding.h"
#include "platform/Dc.h"

#include <algorithm>

namespace {

// Model y runs up, screen y down.
struct ScreenMap {
    int x0;
    int y0;
    double k;

    POINT operator()(const Point2d& p) const
    {
        return POINT{x0 + modelunits::roundHalfUp(p.x * k), y0 - modelunits::roundHalfUp(p.y * k)};
    }
};

void DrawLine(CDC* dc, const ScreenMap& map, const Point2d* points, int n)
{
    if (points == nullptr || n <= 0)
        return;
    dc->MoveTo(map(points[0]));
    for (int i = 1; i < n; ++i)
        dc->LineTo(map(points[i]));
}

void DrawTriangle(CDC* dc, const ScreenMap& map, const Point2d& a, const Point2d& b, const Point2d& c)
{
    const Point2d outline[] = {a, b, c, a};
    DrawLine(dc, map, outline, 4);
}

Point2d SideView(const Point3i& p)
{
    return Point2d(p.x, p.z);
}

} // namespace

void CrossPanel2d::Draw(CDC* dc, int width, int height, Point2i origin, double scale)
{
    // Sub-panels draw in their own exploded layout, which this panel does not give.
    if (dc == nullptr || !seamsBuilt || !subPanels.empty())
        return;
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    GetBoundingBox(min, max);
    const Point2d span = max - min;
    // A panel without extent has no scale to fit it by.
    if (span.x <= 0.0 || span.y <= 0.0)
        return;
    const double s = std::min((width - 20) / span.x, (height - 100) / span.y);
    const int oy = (height - 100) / 2 + 50 + modelunits::roundHalfUp((span.y * 0.5 + min.y) * s);
    const int ox = 10 - modelunits::roundHalfUp(s * min.x);
    const ScreenMap map{origin.x + ox, origin.y + oy, s * scale};

    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen magenta(PS_SOLID, 1, RGB(255, 0, 255));
    CPen green(PS_SOLID, 1, RGB(0, 255, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* edgePens[] = {&black, &magenta, &green, &blue};
    CPen* previous = dc->SelectObject(&black);

    // Panels cut out of this one draw themselves in its place.
    if (drawCutLines && cutChildPanels.empty()) {
        for (int e = 0; e < 4; ++e) {
            dc->SelectObject(edgePens[e]);
            DrawLine(dc, map, cutPoints[e], cutCount[e]);
        }
        dc->SelectObject(&red);
        for (int e = 0; e < 4; ++e)
            DrawLine(dc, map, seamPoints[e], seamCount[e]);
        for (int kind = 0; kind < 4; ++kind)
            DrawLine(dc, map, tabPoints[kind], tabCount[kind]);
        dc->SelectObject(&blue);
        for (const extra_line* line : extraLines)
            DrawLine(dc, map, line->points.data(), static_cast<int>(line->points.size()));
    }
    const auto triangleOk = [this](const Point3i& t) {
        return std::min({t.x, t.y, t.z}) >= 0 && std::max({t.x, t.y, t.z}) < pointCount;
    };
    if (drawTriangles2d && points2d != nullptr && tris2d != nullptr) {
        dc->SelectObject(&green);
        for (int i = 0; i < numTris; ++i) {
            const Point3i& t = tris2d[i];
            if (triangleOk(t))
                DrawTriangle(dc, map, points2d[t.x], points2d[t.y], points2d[t.z]);
        }
    }
    if (drawTriangles3d && points3d != nullptr && tris2d != nullptr) {
        dc->SelectObject(&green);
        for (int i = 0; i < numTris; ++i) {
            const Point3i& t = tris2d[i];
            if (triangleOk(t))
                DrawTriangle(dc, map, SideView(points3d[t.x]), SideView(points3d[t.y]), SideView(points3d[t.z]));
        }
    }
    dc->SelectObject(previous);
}
