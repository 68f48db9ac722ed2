// The editor's pick points: markers drawn over a polyline and registered for picking.
#include "render/UiUtils.h"

#include "geometry/selectPoint.h"

namespace {

// Draws a marker for chosen points of a polyline and records each one as a selectPoint. The
// DrawSelectPoints overloads share the DrawPicks template, and PlanOf brings their points to the
// 2D view, keeping x and z of a 3D point and dropping y. Only the Point2d overload can mirror.
// Picks are appended to the caller's list, which is not cleared first.
Point2d PlanOf(const Point2d& p) { return p; }
Point2d PlanOf(const Point3i& p) { return Point2d(p.x, p.z); }
Point2d PlanOf(const Point3d& p) { return Point2d(p.x, p.z); }

template <class P>
void DrawPicks(Gdiplus::Graphics& g, const P* points, int n, int step, std::list<selectPoint*>& picks,
               Gdiplus::Color colour, Point2i origin, double scale, int radius, axis_type axis, bool mirror)
{
    if (points == nullptr || n < 1)
        return;
    const auto pick = [&](const P& point, int number) {
        const Point2d p = PlanOf(point);
        const Point2i s = UiUtils::AppToScreen(p, origin, scale, mirror, 0.0);
        UiUtils::DrawMarker(g, s.x, s.y, colour, radius);
        // Allocated here and not deleted here; whoever owns the list has to free its entries.
        picks.push_back(new selectPoint(s, p, radius, number, axis, object_type{}, 0));
    };
    // With n = 3 and step = 2 this takes indices 0, 2 and 4 as numbers 0 to 2, and the end pick
    // takes index 5 as number 3. The array must therefore hold n * step points, and a call adds n
    // + 1 picks.
    for (int k = 0; k < n; ++k)
        pick(points[k * step], k);
    // The last point carries a pick of its own past the numbered ones, so that an
    // editor finds the end of the line by the count.
    pick(points[n * step - 1], n);
}

} // namespace

void UiUtils::DrawSelectPoints(Gdiplus::Graphics& g, Point2d* points, int n, int step,
                               std::list<selectPoint*>& picks, Gdiplus::Color colour, Point2i origin, double scale,
                               int radius, axis_type axis, bool mirror)
{
    DrawPicks(g, points, n, step, picks, colour, origin, scale, radius, axis, mirror);
}

void UiUtils::DrawSelectPoints(Gdiplus::Graphics& g, Point3i* points, int n, int step,
                               std::list<selectPoint*>& picks, Gdiplus::Color colour, Point2i origin, double scale,
                               int radius, axis_type axis)
{
    DrawPicks(g, points, n, step, picks, colour, origin, scale, radius, axis, false);
}

void UiUtils::DrawSelectPoints(Gdiplus::Graphics& g, Point3d* points, int n, int step,
                               std::list<selectPoint*>& picks, Gdiplus::Color colour, Point2i origin, double scale,
                               int radius, axis_type axis)
{
    DrawPicks(g, points, n, step, picks, colour, origin, scale, radius, axis, false);
}
