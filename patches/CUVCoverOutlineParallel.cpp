// A sun cover's inner outline laid parallel to one sail edge, at a width measured flat
// in the side view or along the sail's surface.
#include "patches/CUVCoverOutline.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The ends of a parallel line are carried this far (1 m) past the sail before it is
// trimmed, so that the trimmed line reaches the sail's edges.
constexpr double kEndReach = 100000.0;
// A straight distance to the edge ahead this short (1 mm) leaves no room for a width.
constexpr double kShortestReach = 100.0;
// The surface width is found to within this (model units), in at most this many steps.
constexpr double kWidthTolerance = 1.0;
constexpr int kWidthSteps = 20;
// Steps the geodesic engine takes for each distance.
constexpr int kGeodesicSteps = 10;
// The trimmed outline keeps a point per 0.1 m.
constexpr double kParallelSpacing = 10000.0;

// The coordinates are cut to whole model units. The parameter s is a distance only when direction
// has length one.
Point3i Along(Point3i start, Point3d direction, double s)
{
    return Point3i(static_cast<int>(start.x + direction.x * s), static_cast<int>(start.y + direction.y * s),
                   static_cast<int>(start.z + direction.z * s));
}

double Distance(Point3i a, Point3i b) { return Point3d(a - b).norm(); }

double GeoDistance(SailSurface& surface, Point3i a, Point3i b)
{
    int steps = kGeodesicSteps;
    return surface.ComputeGeoDistance(a, b, steps);
}

// The line carried past both ends along its end segments, then the part of it inside
// the perimeter.
std::vector<Point2d> TrimToSail(std::vector<Point2d> line, const std::vector<Point2d>& perimeter)
{
    // A single point gives no direction to carry on; GenerateParallel turns down such a short line
    // afterwards.
    if (line.size() < 2)
        return line;
    // Goes on from end in the direction inner to end. Two equal points give no direction, so the
    // end stays where it is and nothing is divided by zero.
    const auto beyond = [](Point2d end, Point2d inner) {
        const Point2d d = end - inner;
        const double length = d.norm();
        return length > 0.0 ? end + d * (kEndReach / length) : end;
    };
    // Both new ends are worked out before the insert, which shifts the indexes of the line.
    const Point2d first = beyond(line[0], line[1]);
    const Point2d last = beyond(line[line.size() - 1], line[line.size() - 2]);
    line.insert(line.begin(), first);
    line.push_back(last);
    return GeomUtil::GetPolylineCutToPerimeter(line, perimeter);
}

} // namespace

bool CUVCoverOutline::FindSailEdgeProjectedIntersect(Point3i start, Point3d direction, int edge, Point3i& hit)
{
    if (m_sail == nullptr)
        return false;
    // The ray is searched as a segment twice the luff long, so anything farther away counts as no
    // hit.
    const Point3i far = Along(start, direction, 2.0 * m_sail->GetLuffLength());
    // The start lies on its own edge, so that edge is passed over. The first edge in this order
    // that is met wins, without comparing distances to the others.
    if (edge != EdgeEnum::Luff && GeomUtil::BezierCurvePlaneIntersect(&m_sail->GetLuffBCurve().GetCurve(), start, far, hit))
        return true;
    if (edge != EdgeEnum::Leech &&
        GeomUtil::BezierCurvePlaneIntersect(&m_sail->GetLeechBCurve().GetCurve(), start, far, hit))
        return true;
    if (edge != EdgeEnum::Foot && m_sail->GetFootIntersect(start, far, hit))
        return true;
    return edge != EdgeEnum::Head && m_sail->GetHeadIntersect(start, far, hit);
}

bool CUVCoverOutline::FindSurfacePointAtWidth(double width, Point3i start, Point3d direction, int edge, Point3i& out)
{
    Point3i hit;
    if (!FindSailEdgeProjectedIntersect(start, direction, edge, hit))
        return false;
    const double chord = Distance(start, hit);
    if (chord <= kShortestReach)
        return false;
    SailSurface& surface = m_sail->GetSurface(0.0);
    // The surface distance to the edge ahead is the widest strip that fits; a larger width gives
    // no point.
    const int reach = static_cast<int>(GeoDistance(surface, start, hit));
    if (width > reach)
        return false;
    // The width itself, taken as a straight distance, is the first guess. GetOffset then moves the
    // point before the surface distance is measured.
    double s = width;
    out = Along(start, direction, s);
    surface.GetOffset(out);
    // The error is positive while the point is still too near the start and negative once it is
    // too far away.
    double e = width - GeoDistance(surface, start, out);
    // A first secant step of slope one.
    double previousS = width + 10.0;
    double previousE = e + 10.0;
    // The search ends when the error is within one unit, when it hardly changes between two steps,
    // or after 20 steps. In each case out holds the last point tried.
    for (int step = 0; step < kWidthSteps && std::fabs(e) > kWidthTolerance &&
                       std::fabs(e - previousE) > kWidthTolerance;
         ++step) {
        // After the first step the slope comes from two trials. Errors of -20 at 1000 and -40 at
        // 1020 give a slope of -1, and the next s is 980.
        const double slope = (previousE - e) / (previousS - s);
        // A slope that is zero or not finite would throw the next point to infinity, so the last
        // point is kept.
        if (!std::isfinite(slope) || slope == 0.0)
            break;
        const double next = s - e / slope;
        out = Along(start, direction, next);
        double distance = 0.0;
        // Past the edge ahead the surface has no point: the distance runs on straight.
        if (Distance(start, out) > static_cast<int>(chord)) {
            // Keeps the distance growing past the edge, which lets the search come back. With a
            // chord of 1000 and a reach of 1030, a point at 1100 counts as 100 + 1030 = 1130.
            distance = Distance(out, hit) + reach;
        } else {
            surface.GetOffset(out);
            distance = GeoDistance(surface, start, out);
        }
        previousE = e;
        e = width - distance;
        previousS = s;
        s = next;
    }
    return true;
}

Point3i* CUVCoverOutline::SurfaceEdgePoints(EdgeEnum::EdgeType edge, int& n, double& side)
{
    n = 0;
    // Crossing an edge's direction with (0, -1, 0) turns (x, y, z) into (z, 0, -x). A foot running
    // along +x gets a normal pointing down, which -1 turns up into the sail; a luff running up
    // gets +x, which already points in.
    side = edge == EdgeEnum::Foot || edge == EdgeEnum::Leech ? -1.0 : 1.0;
    if (m_sail == nullptr)
        return nullptr;
    SailSurface& surface = m_sail->GetSurface(0.0);
    switch (edge) {
    case EdgeEnum::Foot:
        // The caller owns the array returned here and has to free it.
        return surface.GetFootCurvePoints(m_sail, n);
    case EdgeEnum::Luff:
        return surface.GetLeftEdgePoints(m_sail, n);
    case EdgeEnum::Leech:
        return surface.GetRightEdgePoints(m_sail, n, true);
    case EdgeEnum::Head:
        return surface.GetHeadCurvePoints(m_sail, n);
    default:
        return nullptr;
    }
}

polyLine2d CUVCoverOutline::ProjectParallelPoints(int width, bool onSurface, EdgeEnum::EdgeType edge)
{
    // With equal widths the line a-b is never consulted, so two zero points serve.
    return ProjectParallelPoints(width, width, onSurface, edge, Point2d(0.0, 0.0), Point2d(0.0, 0.0));
}

polyLine2d CUVCoverOutline::ProjectParallelPoints(int width0, int width1, bool onSurface, EdgeEnum::EdgeType edge,
                                                  Point2d a, Point2d b)
{
    polyLine2d result;
    int n = 0;
    double side = 1.0;
    std::unique_ptr<Point3i[]> points(SurfaceEdgePoints(edge, n, side));
    if (points == nullptr || n < 2)
        return result;
    const Point3d vertical(0.0, -1.0, 0.0);
    for (int i = 0; i < n; ++i) {
        // The normals of the segments on both sides are added, so an inner point gets a mean
        // direction in which the longer segment weighs more. The first and last points have one
        // segment each.
        Point3d normal(0.0, 0.0, 0.0);
        if (i + 1 < n)
            normal = normal + Point3d(points[i + 1] - points[i]).cross_prod(vertical);
        if (i > 0)
            normal = normal + Point3d(points[i] - points[i - 1]).cross_prod(vertical);
        const double length = normal.norm();
        // Coinciding neighbours, or segments that cancel out, give no direction. The negated test
        // drops a NaN length as well.
        if (!(length > 0.0))
            continue;
        const Point3d into = normal * (side / length);
        const Point2d flat(points[i].x, points[i].z);
        double width = i == 0 ? width0 : width1;
        if (width0 != width1 && i > 0 && i + 1 < n) {
            Point2d crossing;
            double t = 0.0;
            // The place along a-b is taken where the inward normal crosses that line, or nearest
            // the edge point itself when the two do not meet.
            if (GeomUtil::LineLineProjectedIntersect(flat, flat + Point2d(into.x, into.z), a, b, crossing) != 0)
                GeomUtil::FindClosestPointOnLine(a, b, crossing, t);
            else
                GeomUtil::FindClosestPointOnLine(a, b, flat, t);
            // At t = 0.25 between widths 40000 and 80000 the point gets 50000.
            width = (1.0 - t) * width0 + t * width1;
        }
        if (!onSurface) {
            result.points.push_back(flat + Point2d(into.x, into.z) * width);
            continue;
        }
        // The surface search can fail for single points, so the result may hold fewer points than
        // the edge and indexes do not match.
        Point3i out;
        if (FindSurfacePointAtWidth(width, points[i], into, edge, out))
            result.points.push_back(Point2d(out.x, out.z));
    }
    return result;
}

polyLine2d CUVCoverOutline::GetSailPerimeter()
{
    polyLine2d perimeter;
    if (m_sail == nullptr)
        return perimeter;
    CSailMeasure& measure = m_sail->GetMeasure();
    const auto add = [&perimeter](Point3i p) { perimeter.points.push_back(Point2d(p.x, p.z)); };
    int n = 0;
    // The measure owns its edges.
    Point3i* foot = measure.GetEdgePoints(EdgeEnum::Foot, n);
    for (int i = n - 1; i >= 2 && foot != nullptr; --i)
        add(foot[i]);
    Point3i* luff = measure.GetEdgePoints(EdgeEnum::Luff, n);
    // The last point is left out because the next edge begins at that corner; the head is treated
    // the same way. The leech keeps both ends, which brings the outline back to the clew.
    for (int i = 0; i + 1 < n && luff != nullptr; ++i)
        add(luff[i]);
    Point3i* head = measure.GetEdgePoints(EdgeEnum::Head, n);
    for (int i = 0; i + 1 < n && head != nullptr; ++i)
        add(head[i]);
    Point3i* leech = measure.GetEdgePoints(EdgeEnum::Leech, n);
    for (int i = n - 1; i >= 0 && leech != nullptr; --i)
        add(leech[i]);
    return perimeter;
}

bool CUVCoverOutline::GenerateParallel(int width0, int width1, EdgeEnum::EdgeType edge, bool byFinishedLengths)
{
    // Everything up to the length test works on locals, so a failure leaves the members untouched.
    const std::vector<Point2d> perimeter = GetSailPerimeter().points;
    std::vector<Point2d> line = TrimToSail(ProjectParallelPoints(width0, byFinishedLengths, edge).points, perimeter);
    if (width0 != width1) {
        // A tapered line is built in two passes. The start of the trimmed width0 line and the end
        // of the trimmed width1 line become the points a and b between which the width changes.
        const std::vector<Point2d> last =
            TrimToSail(ProjectParallelPoints(width1, byFinishedLengths, edge).points, perimeter);
        if (line.empty() || last.empty())
            line.clear();
        else
            line = TrimToSail(
                ProjectParallelPoints(width0, width1, byFinishedLengths, edge, line.front(), last.back()).points,
                perimeter);
    }
    // Without a line across the sail there are no ends to take: the outline stays.
    if (line.size() < 2)
        return false;
    m_width0 = width0;
    m_width1 = width1;
    m_widthEdge = edge;
    m_byFinishedLengths = byFinishedLengths;

    int m = static_cast<int>(GeomUtil::SumLength(line.data(), static_cast<int>(line.size())) / kParallelSpacing + 1.0);
    if (m > 2) {
        std::unique_ptr<Point2d[]> resampled(GeomUtil::Interpolate(line.data(), static_cast<int>(line.size()), m));
        if (resampled != nullptr && m >= 2)
            line.assign(resampled.get(), resampled.get() + m);
    }
    // These starting values remain for an edge other than the four handled below.
    auto source = static_cast<EdgeEnum::EdgeType>(m_srcEdge);
    auto destination = static_cast<EdgeEnum::EdgeType>(m_destEdge);
    if (edge == EdgeEnum::Foot || edge == EdgeEnum::Head) {
        source = EdgeEnum::Luff;
        destination = EdgeEnum::Leech;
    } else if (edge == EdgeEnum::Luff || edge == EdgeEnum::Leech) {
        source = EdgeEnum::Foot;
        destination = EdgeEnum::Head;
    }
    // UpdateEdgePoint may turn a corner and change the edge, so the locals are written back to the
    // members after both calls. An end meant for the luff can come out on the foot or head.
    UpdateEdgePoint(m_srcPos, source, line.front());
    UpdateEdgePoint(m_destPos, destination, line.back());
    m_srcEdge = source;
    m_destEdge = destination;
    m_controlPoints.clear();
    // The first and last points have already become the ends, so a line of two points leaves no
    // control points.
    for (size_t i = 1; i + 1 < line.size(); ++i)
        m_controlPoints.push_back(absToRelative(line[i]));
    m_isSpline = false;
    SetDirty();
    return true;
}
