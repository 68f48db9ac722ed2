// 2D hit target: its constructors, the copy that leaves the screen curve behind, and
// the pick test along that curve.
#include "geometry/selectPoint.h"

#include "geometry/ModelRounding.h"

#include <cfloat>
#include <cmath>

namespace {

// Distance from p to the nearest foot on a screen polyline: feet inside a segment
// (truncated to whole pixels) are preferred, the first of equal ones wins, and when no
// segment has a foot the nearer end point is taken.
double DistanceToPolyline(const std::vector<Point2i>& pts, const Point2i& p)
{
    const int n = static_cast<int>(pts.size());
    if (n == 0)
        return DBL_MAX;
    const Point2d q(p);
    double best = DBL_MAX;
    bool found = false;
    Point2d nearest;
    for (int i = 0; i + 1 < n; ++i) {
        const Point2d a(pts[i]);
        const Point2d ab = Point2d(pts[i + 1]) - a;
        const double len2 = ab.normSquared();
        if (len2 == 0.0)
            continue;
        const double t = (q - a).dot(ab) / len2;
        if (t < 0.0 || t > 1.0)
            continue;
        const Point2d onLine = a + ab * t;
        const Point2d foot(modelunits::truncate(onLine.x), modelunits::truncate(onLine.y));
        const double d = (q - foot).norm();
        if (d < best) {
            best = d;
            nearest = foot;
            found = true;
        }
    }
    if (!found) {
        const Point2d first(pts.front());
        const Point2d last(pts.back());
        nearest = q.is_closer(first, last) ? first : last;
    }
    return (q - nearest).norm();
}

} // namespace

selectPoint::selectPoint(Point2i screen, Point2d model, int pickRadius, int index, axis_type axis,
                         object_type type, int subIndex)
    : screenPoint(screen), modelPoint(model), pickRadius(pickRadius), index(index), axis(axis), objectType(type),
      subIndex(subIndex)
{
}

selectPoint::selectPoint(edit_location loc, Point2i screen, double value, int pickRadius, int index,
                         CSailZone* zone)
    : screenPoint(screen), modelPoint(value, 0.0), pickRadius(pickRadius), index(index), axis(axis_type{}),
      objectType(zone_edit_point), zone(zone), editLocation(loc)
{
}

selectPoint::selectPoint(CSailZone* zone, Point2i screen, int index, int subIndex, int pickRadius)
    : screenPoint(screen), pickRadius(pickRadius), index(index), objectType(zone_curve_point), subIndex(subIndex),
      zone(zone)
{
}

selectPoint::selectPoint(const selectPoint& o)
    : screenPoint(o.screenPoint), modelPoint(o.modelPoint), pickRadius(o.pickRadius), index(o.index), axis(o.axis),
      objectType(o.objectType), subIndex(o.subIndex), zone(o.zone), extra{o.extra[0], o.extra[1]},
      editLocation(o.editLocation)
{
}

selectPoint& selectPoint::operator=(const selectPoint& o)
{
    if (this == &o)
        return *this;
    screenPoint = o.screenPoint;
    modelPoint = o.modelPoint;
    pickRadius = o.pickRadius;
    index = o.index;
    axis = o.axis;
    objectType = o.objectType;
    subIndex = o.subIndex;
    zone = o.zone;
    extra[0] = o.extra[0];
    extra[1] = o.extra[1];
    editLocation = o.editLocation;
    curve = o.curve;
    handlePoint = o.handlePoint;
    return *this;
}

bool selectPoint::IsCloseToCurve(Point2i p) const
{
    return DistanceToPolyline(curve, p) < pickRadius;
}
