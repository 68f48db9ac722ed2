// The editor's pick points: markers drawn over a polyline and registered for picking.
#include "render/UiUtils.h"

#include "geometry/selectPoint.h"

void UiUtils::DrawSelectPoints(Gdiplus::Graphics& g, Point2d* points, int n, int step,
                               std::list<selectPoint*>& picks, Gdiplus::Color colour, Point2i origin, double scale,
                               int radius, axis_type axis, bool mirror)
{
    if (points == nullptr || n < 1)
        return;
    const auto pick = [&](const Point2d& p, int number) {
        const Point2i s = AppToScreen(p, origin, scale, mirror, 0.0);
        DrawMarker(g, s.x, s.y, colour, radius);
        picks.push_back(new selectPoint(s, p, radius, number, axis, object_type{}, 0));
    };
    for (int k = 0; k < n; ++k)
        pick(points[k * step], k);
    // The last point carries a pick of its own past the numbered ones, so that an
    // editor finds the end of the line by the count.
    pick(points[n * step - 1], n);
}
