// A zone edge of a radial panel shaped as it lies on the sail: the piece of the zone's
// boundary is developed beside a companion line (a geodesic between reference points
// of the panel, or the panel's own run along which it starts) and fitted between the
// ends of the plain cut line it replaces.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Each coordinate is widened to double before subtracting, so far-apart integer points cannot
// overflow the difference or its square.
double ZoneEdgeDistance(Point3i a, Point3i b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double dz = static_cast<double>(b.z) - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Drops y: the side tests on sail points are made in the x-z plane.
Point2d ZoneEdgeXZ(Point3i p) { return Point2d(p.x, p.z); }

// Which side of the line f-l the point c lies on: 0 on an end or on the line.
int ZoneEdgeSide(Point2d c, Point2d f, Point2d l)
{
    if (c == l || c == f)
        return 0;
    // Cross product of f-l with f-c, positive when c lies left of the direction f to l. With f
    // (0,0), l (10,0) and c (0,5) it is 50, giving 1; swapping f and l turns the answer to -1.
    const double d = (l.x - f.x) * (c.y - f.y) - (l.y - f.y) * (c.x - f.x);
    return d > 0.0 ? 1 : (d < 0.0 ? -1 : 0);
}

bool ZoneEdgeIsSpinnaker(CBasicSail* sail)
{
    return sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym;
}

// The run part along which a zone-edge piece starts (from either end of a run), count
// points of it walked from that end; null when the piece starts at no run end.
Point3i* FindAdjacentEdgeRun(Point3i* points, int count, Point3i* firstRun, int firstCount, Point3i* secondRun,
                             int secondCount)
{
    // Copies count points from whichever end of the run lies within 100 units (1 mm) of the
    // piece's first point, the low end being tried first. The caller must already know that the
    // run holds more than count points. The new array belongs to the caller.
    auto along = [&](Point3i* run, int c) -> Point3i* {
        if (ZoneEdgeDistance(points[0], run[0]) < 100.0) {
            Point3i* out = new Point3i[static_cast<size_t>(count)];
            std::copy(run, run + count, out);
            return out;
        }
        // Without c >= count the walk down from run[c - 1] would index below zero.
        if (ZoneEdgeDistance(points[0], run[c - 1]) < 100.0 && c >= count) {
            Point3i* out = new Point3i[static_cast<size_t>(count)];
            for (int i = 0; i < count; ++i)
                out[i] = run[c - 1 - i];
            return out;
        }
        return nullptr;
    };
    if (points == nullptr || count <= 0)
        return nullptr;
    if (firstRun != nullptr && count < firstCount) {
        // With a shared top corner the first run is walked from the point below it, so a piece
        // starting at the corner itself can go to the second run. For firstCount 12 and count 5, c
        // is 11 and the walk takes run[10] down to run[6].
        int c = firstCount;
        // Runs sharing their top corner: the left run's last point is the right run's.
        if (secondRun != nullptr && count < secondCount &&
            ZoneEdgeDistance(firstRun[firstCount - 1], secondRun[secondCount - 1]) < 10.0 && firstCount - 1 > count)
            c = firstCount - 1;
        if (Point3i* run = along(firstRun, c))
            return run;
    }
    if (secondRun != nullptr && count < secondCount) {
        if (Point3i* run = along(secondRun, secondCount))
            return run;
    }
    return nullptr;
}

// Scales, moves and turns the polyline so that it runs exactly from start to end.
void FitPolylineToEndPoints(Point2d start, Point2d end, Point2d* points, int count)
{
    if (points == nullptr || count < 2)
        return;
    const Point2d chord = points[count - 1] - points[0];
    const double length = chord.norm();
    // A polyline whose ends coincide has no direction or scale to fit by and is left as it was.
    if (length <= 0.0)
        return;
    // One scale factor serves both axes, so the developed shape is kept and only its size changes.
    const double s = (end - start).norm() / length;
    const Point2d origin = points[0];
    for (int i = 0; i < count; ++i)
        points[i] = origin + (points[i] - origin) * s;
    const Point2d want = end - start;
    // theta is the angle from the wanted chord to the present one, hence the turn by -theta below.
    // A chord (10,0) wanted as (0,20) gives scale 2 and theta -90 degrees, so the line turns by
    // +90. Scaling does not alter the chord's direction, so the unscaled chord still serves here.
    const double theta = std::atan2(want.x * chord.y - want.y * chord.x, want.x * chord.x + want.y * chord.y);
    const Point2d shift = start - points[0];
    for (int i = 0; i < count; ++i)
        points[i] = (points[i] + shift).rotate_about(-theta, start);
}

} // namespace

// Picks the nearest of six points a little in from the ends of the two edges. The result tells
// which edge it came from, 1 or 2; 0 means an edge has fewer than five points or the point
// coincides with its reference.
int RadialPanel2d::FindReferencePoint(Point3i point, int edge, Point3i& reference)
{
    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    if (n1 <= 4 || n2 <= 4)
        return 0;
    // Skips the extra points at the end of edge2, only while enough points remain. With n2 = 12
    // and nRightExtra = 3 the candidates are edge2[6] and edge2[5]; with n2 = 7 nothing is
    // skipped.
    const int k = (edge == EXTRA && nRightExtra > 0 && nRightExtra + 4 < n2) ? nRightExtra : 0;
    const Point3i candidates[] = {edge1[2],          edge1[static_cast<size_t>(n1 - 3)],
                                  edge1[static_cast<size_t>(n1 - 4)], edge2[static_cast<size_t>(n2 - k - 3)],
                                  edge2[static_cast<size_t>(n2 - k - 4)], edge2[2]};
    int best = 0;
    double nearest = ZoneEdgeDistance(point, candidates[0]);
    for (int i = 1; i < 6; ++i) {
        const double d = ZoneEdgeDistance(point, candidates[i]);
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    reference = candidates[best];
    if (nearest == 0.0)
        return 0;
    // Relies on the order of the table above: the first three candidates are from edge1, the rest
    // from edge2. On equal distances the earlier one stays.
    return best < 3 ? 1 : 2;
}

// Develops the piece as one side of a cross panel whose other side is a geodesic between two
// reference points, then fits that flat side from start to end. Null tells the caller to keep the
// plain cut line.
Point2d* RadialPanel2d::RotateTo2DMethodOne(CBasicSail* sail, int edge, Point2d start, Point2d end, Point3i* points,
                                           int count, int& resultCount)
{
    resultCount = 0;
    if (sail == nullptr || points == nullptr || count <= 2 || edge1.empty() || edge2.empty())
        return nullptr;
    Point3i r0;
    Point3i r1;
    const int s0 = FindReferencePoint(points[0], edge, r0);
    const int s1 = FindReferencePoint(points[count - 1], edge, r1);
    // The geodesic has to span from one edge to the other, so two references on the same edge are
    // refused, as is a reference that coincides with an end of the piece.
    if (r0 == r1 || s0 == s1 || r0 == points[0] || r1 == points[count - 1])
        return nullptr;
    SailSurface& sailSurface = sail->GetSurface(surfaceAlpha);
    int n = count;
    std::unique_ptr<Point3i[]> g(sailSurface.ComputeGeodesic(r0, r1, n, 1.0));
    // The panel below needs two edges of one count.
    if (!g || n != count)
        return nullptr;
    // The geodesic must run the same way as the piece, from the reference of its first point to
    // that of its last.
    if (ZoneEdgeDistance(g[0], r0) > ZoneEdgeDistance(g[0], r1))
        std::reverse(g.get(), g.get() + n);
    const bool right = GeomUtil::IsPointLeft(ZoneEdgeXZ(r0), ZoneEdgeXZ(points[0]), ZoneEdgeXZ(points[count - 1]), 0.0) == -1;
    std::unique_ptr<CrossPanel2d> companion(right ? CrossPanel2d::MakePanelFromEdges(points, count, g.get(), n)
                                                  : CrossPanel2d::MakePanelFromEdges(g.get(), n, points, count));
    if (!companion)
        return nullptr;
    companion->DevelopPanel(true, sailSurface, false, false);
    // Must match the order chosen above: the piece is read back as the top when it went in first,
    // as the bottom when second.
    Point2d* line = right ? companion->Get2dTopPoints(resultCount) : companion->Get2dBottomPoints(resultCount);
    if (line != nullptr)
        FitPolylineToEndPoints(start, end, line, resultCount);
    else
        resultCount = 0;
    return line;
}

// Develops the piece against the stretch of the panel's own run beside it, both with count points,
// in a temporary radial panel. It yields null when the piece starts at neither end of a longer
// run.
Point2d* RadialPanel2d::RotateTo2DMethodTwo(CBasicSail* sail, Point2d start, Point2d end, Point3i* points, int count,
                                           int& resultCount)
{
    resultCount = 0;
    if (sail == nullptr || points == nullptr || count < 3 || edge1.empty() || edge2.empty())
        return nullptr;
    std::unique_ptr<Point3i[]> g(FindAdjacentEdgeRun(points, count, edge1.data(), static_cast<int>(edge1.size()),
                                                     edge2.data(), static_cast<int>(edge2.size())));
    if (!g)
        return nullptr;
    RadialPanel2d companion;
    const bool pointsLeft = GeomUtil::IsPointLeft(ZoneEdgeXZ(g[count - 1]), ZoneEdgeXZ(points[0]), ZoneEdgeXZ(points[count - 1]), 0.0) == -1;
    // The side the piece is put on here is the side read back after development.
    if (pointsLeft) {
        companion.SetLeftPoints(points, count);
        companion.SetRightPoints(g.get(), count);
    } else {
        companion.SetLeftPoints(g.get(), count);
        companion.SetRightPoints(points, count);
    }
    companion.DevelopPanel(true, sail->GetSurface(surfaceAlpha), ZoneEdgeIsSpinnaker(sail), ZoneEdgeIsSpinnaker(sail));
    int n = 0;
    // The getters hand out a copy of their own: it becomes the fitted line.
    std::unique_ptr<Point2d[]> line(pointsLeft ? companion.GetLeft2d(n) : companion.GetRight2d(n));
    if (!line || n <= 0)
        return nullptr;
    FitPolylineToEndPoints(start, end, line.get(), n);
    resultCount = n;
    return line.release();
}

void RadialPanel2d::ShapeZoneEdges(CBasicSail* sail)
{
    // Both centres are taken before the loop, so each zone edge is judged against the same ones
    // even after earlier cut lines have been replaced.
    const Point2d c2 = GetCentroid();
    const Point3d c3 = GetCentroid3d();
    const Point2d c3xz(c3.x, c3.z);
    for (zone_edge& z : zoneEdges) {
        if (z.edge < 0 || z.edge >= kSlots || cuts.lines[z.edge] == nullptr || cuts.counts[z.edge] <= 0 ||
            z.points.empty())
            continue;
        Point2d f = cuts.lines[z.edge][0];
        Point2d l = cuts.lines[z.edge][cuts.counts[z.edge] - 1];
        const int s2 = ZoneEdgeSide(c2, f, l);
        const int s3 = ZoneEdgeSide(c3xz, ZoneEdgeXZ(z.points.front()), ZoneEdgeXZ(z.points.back()));
        // Differing sides mean the cut line runs opposite to the zone piece. The ends are then
        // swapped for the fit and the result reversed afterwards: a cut from (0,0) to (10,0) is
        // fitted from (10,0) to (0,0), then turned back to the slot's own direction.
        const bool exchanged = s2 != s3;
        if (exchanged)
            std::swap(f, l);
        const int zn = static_cast<int>(z.points.size());
        int n = 0;
        Point2d* poly = ZONE_EDGE_SHAPING_METHOD == 0
                            ? RotateTo2DMethodOne(sail, z.edge, f, l, z.points.data(), zn, n)
                            : RotateTo2DMethodTwo(sail, f, l, z.points.data(), zn, n);
        // A failed shaping leaves the plain cut line in its slot.
        if (poly == nullptr || n <= 0) {
            delete[] poly;
            continue;
        }
        if (exchanged)
            std::reverse(poly, poly + n);
        cuts.Set(z.edge, poly, n);
    }
}
