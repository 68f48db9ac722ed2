// UD-tape outlines: their starting shapes, samples on the mold, edits and trimming.
#include "fibres/CUDTapeOutline.h"
#include "geometry/ModelRounding.h"

#include "fibres/detail/UDTapeSpacing.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/curves/BezierChainD.h"
#include "molds/CSailMold.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"

#include <algorithm>
#include <cmath>

// Turns a few editable control points into a dense outline on the mold. The points lie in the x-z
// plane, with z held in Point2d's y; InitOutline creates them and the edits change them alone.
// UpdateOutline then rebuilds surfacePoints, which tolerance-based insertion and FindPathEnds
// read, so it has to run after each edit and before those two. The archive holds just the type and
// the control points, so a loaded outline needs UpdateOutline as well.
IMPLEMENT_SERIAL(CUDTapeOutline, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// Depth of a new parallel patch, model units (0.5 m).
constexpr double kPatchDepth = 50000.0;
constexpr double kCurveStep = 0.025;
// Counts both ends of the turn, so 32 points make 31 steps and the last point falls on the first.
constexpr int kEllipsePoints = 32;
// 2 pi as the ellipse has always been stepped.
constexpr double kEllipseTurn = 6.28318530717958;

// The direction a -> b turned by -90 degrees, to the right in the x-z frame.
Point2d RightOf(Point2d a, Point2d b) { return Point2d(b.y - a.y, -(b.x - a.x)); }

// Asks the mold at full precision and rounds afterwards, whereas AddSample truncates x and z
// before the mold sees them. Without a mold y stays 0.
Point3i Projected(CSailMold* mold, double x, double z)
{
    Point3d p(x, 0.0, z);
    if (mold)
        mold->ComputeOffset(p);
    return Point3i(modelunits::roundHalfUp(p.x), modelunits::roundHalfUp(p.y), modelunits::roundHalfUp(p.z));
}
} // namespace

// The surface samples are not copied, so the new outline has none until UpdateOutline runs.
CUDTapeOutline::CUDTapeOutline(const CUDTapeOutline& other)
    : CObject(), closed(other.closed), points(other.points), type(other.type)
{
}

CUDTapeOutline& CUDTapeOutline::operator=(const CUDTapeOutline& other)
{
    if (this != &other) {
        closed = other.closed;
        points = other.points;
        type = other.type;
    }
    return *this;
}

// Appends to the points, so the outline should be empty beforehand. Styles other than the two
// patches get no points here.
void CUDTapeOutline::InitOutline(Point2d a, Point2d b, UDTapeGroupStyle style, bool flip)
{
    if (style == UDTAPE_RADIAL_PATCH) {
        const Point2d m = (a + b) * 0.5;
        // A quarter of the chord, turned to the right of a -> b. For a = (0, 0) and b = (400, 0)
        // the middle point is (200, -100), or (200, 100) when flipped.
        const Point2d bulge((b.y - a.y) / 4, -(b.x - a.x) / 4);
        points.push_back(a);
        points.push_back(flip ? m - bulge : m + bulge);
        points.push_back(b);
    } else if (style == UDTAPE_PARALLEL_PATCH) {
        type = OUTLINE_POLYGON;
        // The swapped arguments point the depth to the left of a -> b: from (0, 0) to (100000, 0)
        // the far corners lie at z = 50000, or -50000 when flipped. If a and b coincide, u stays
        // zero and the patch has no depth.
        Point2d u = RightOf(b, a);
        const double length = u.norm();
        if (length > 0.0)
            u = u / length;
        const double depth = flip ? -kPatchDepth : kPatchDepth;
        points.push_back(a);
        points.push_back(b);
        points.push_back(b + u * depth);
        points.push_back(a + u * depth);
    }
}

void CUDTapeOutline::AddSample(CSailMold* mold, double x, double z)
{
    Point3i p(modelunits::truncate(x), 0, modelunits::truncate(z));
    if (mold)
        mold->ComputeOffset(p);
    surfacePoints.push_back(p);
}

void CUDTapeOutline::UpdateOutline(CSailMold* mold, bool isClosed)
{
    // Cleared before the early returns below, so an outline with too few points ends up with no
    // samples rather than stale ones.
    surfacePoints.clear();
    closed = isClosed;
    const int n = static_cast<int>(points.size());
    if (type == OUTLINE_CURVE) {
        if (n == 0)
            return;
        std::vector<Point3d> chainPoints;
        for (const Point2d& p : points)
            chainPoints.emplace_back(p.x, p.y, 0.0);
        // Repeating the first point closes the chain, and LoopTangents then treats the join. The
        // empty case has to be gone by now, as front() needs a point.
        if (closed)
            chainPoints.push_back(chainPoints.front());
        BezierChainD chain(chainPoints.data(), static_cast<int>(chainPoints.size()));
        if (closed)
            chain.LoopTangents();
        int curves = 0;
        int perCurve = 0;
        for (const Point3d& s : chain.Sample(&curves, &perCurve, kCurveStep))
            AddSample(mold, s.x, s.y);
    } else if (type == OUTLINE_POLYGON) {
        // Closing adds one more side, from the last point back to the first through i % n. With
        // four points, i = 4 joins points 3 and 0.
        const int corners = n + (closed ? 1 : 0);
        if (corners < 2)
            return;
        const double spacing = udtape::PointSpacing();
        for (int i = 1; i < corners; ++i) {
            const Point2d& a = points[static_cast<size_t>(i - 1)];
            const Point2d& b = points[static_cast<size_t>(i % n)];
            // Both ends of a side are sampled. A side of 100 at a spacing of 30 gives k = 4, at 0,
            // 1/3, 2/3 and 1. The minimum of 2 keeps k - 1 from being zero on short sides, and
            // corners between two sides appear twice.
            const int k = std::max(2, static_cast<int>((b - a).norm() / spacing + 1));
            for (int j = 0; j < k; ++j) {
                const Point2d p = a + (b - a) * (static_cast<double>(j) / (k - 1));
                AddSample(mold, p.x, p.y);
            }
        }
    }
}

// Makes p2 and p4 the ends of the editable edge, keeping any points between them, and closes the
// shape through p3 and p1. The samples run p2, p4, p3, p1 and back to the start, but p3 and p1
// never become control points.
void CUDTapeOutline::UpdateOutline(Point2d p1, Point2d p2, Point2d p3, Point2d p4, CSailMold* mold)
{
    if (points.size() >= 2) {
        points.front() = p2;
        points.back() = p4;
    } else {
        points = {p2, p4};
    }
    UpdateOutline(mold, false);
    surfacePoints.push_back(Projected(mold, p3.x, p3.y));
    surfacePoints.push_back(Projected(mold, p1.x, p1.y));
    surfacePoints.push_back(surfacePoints.front());
}

// Takes c1 and c2 as opposite corners of the ellipse's box and writes samples only, at y = 0.
// Corners (0, 0) and (200, 100) give centre (100, 50), radii 100 and 50, and a first point at
// (200, 50).
void CUDTapeOutline::UpdateOutlineEllipse(CSailMold* /*mold*/, Point2d c1, Point2d c2)
{
    surfacePoints.clear();
    const Point2d c = (c1 + c2) * 0.5;
    const double rx = (c2.x - c1.x) / 2;
    const double rz = (c2.y - c1.y) / 2;
    for (int e = 0; e < kEllipsePoints; ++e) {
        const double angle = e * kEllipseTurn / (kEllipsePoints - 1);
        surfacePoints.emplace_back(modelunits::roundHalfUp(c.x + rx * std::cos(angle)), 0,
                                   modelunits::roundHalfUp(c.y + rz * std::sin(angle)));
    }
}

// Halves the longest side: (0, 0), (10, 0), (40, 0) gains (25, 0) before its last point. The first
// of equal sides wins, the closing side is not considered, and coincident points gain nothing.
void CUDTapeOutline::InsertPoint()
{
    const int n = static_cast<int>(points.size());
    int best = -1;
    double longest = 0.0;
    for (int i = 1; i < n; ++i) {
        const double length = (points[static_cast<size_t>(i)] - points[static_cast<size_t>(i - 1)]).norm();
        if (length > longest) {
            longest = length;
            best = i;
        }
    }
    if (best > 0) {
        const Point2d mid = (points[static_cast<size_t>(best - 1)] + points[static_cast<size_t>(best)]) * 0.5;
        points.insert(points.begin() + best, mid);
    }
}

bool CUDTapeOutline::InsertPoint(Point2d p, double tolerance)
{
    if (surfacePoints.size() < 2)
        return false;
    // Nearness is judged on the sampled shape, which may bulge away from the control points; the
    // place to insert is then sought among the sides between control points.
    bool near = false;
    for (size_t i = 1; i < surfacePoints.size() && !near; ++i) {
        const Point2d a(surfacePoints[i - 1].x, surfacePoints[i - 1].z);
        const Point2d b(surfacePoints[i].x, surfacePoints[i].z);
        near = GeomUtil::LinePointDistance(a, b, p) < tolerance;
    }
    if (!near)
        return false;
    const int n = static_cast<int>(points.size());
    int place = 0;
    double nearest = 0.0;
    for (int j = 1; j < n; ++j) {
        const double d =
            GeomUtil::LinePointDistance(points[static_cast<size_t>(j - 1)], points[static_cast<size_t>(j)], p);
        if (place == 0 || d < nearest) {
            nearest = d;
            place = j;
        }
    }
    if (closed && n > 0) {
        const double d = GeomUtil::LinePointDistance(points.back(), points.front(), p);
        // On the closing side the new point goes after the last one, which keeps the order around
        // the outline.
        if (place == 0 || d < nearest)
            place = n;
    }
    if (place <= 0)
        return false;
    points.insert(points.begin() + place, p);
    return true;
}

// The end points are never removed, and at least two points remain. The first inner point within
// tolerance goes, even if a later one is nearer.
bool CUDTapeOutline::DeletePointAt(Point2d p, double tolerance)
{
    const int n = static_cast<int>(points.size());
    for (int i = 1; n > 2 && i < n - 1; ++i) {
        if ((points[static_cast<size_t>(i)] - p).norm() < tolerance) {
            points.erase(points.begin() + i);
            return true;
        }
    }
    return false;
}

void CUDTapeOutline::Move(Point2d d)
{
    for (Point2d& p : points)
        p = p + d;
}

// Moves s and e along their line to where the outline begins and ends within a band of half width
// r + 10 around it. Returns false and leaves both untouched if the outline does not meet the band.
bool CUDTapeOutline::FindPathEnds(Point2d& s, Point2d& e, double r, double margin) const
{
    const Point2d x = (e - s) * 5.0;
    const double q = r + 10.0;
    Point2d right = RightOf(s, e);
    const double length = right.norm();
    if (length > 0.0)
        right = right / length;
    const Point2d r1 = s + right * q - x;
    const Point2d r2 = e + right * q + x;
    const Point2d l1 = s - right * q - x;
    const Point2d l2 = e - right * q + x;

    std::vector<Point2d> found;
    std::vector<Point3i> samples = surfacePoints;
    const int n = static_cast<int>(samples.size());
    GeomUtil::PolylinePlaneIntersects(samples.data(), n, r1, r2, found);
    GeomUtil::PolylinePlaneIntersects(samples.data(), n, l1, l2, found);
    // Samples inside the band count too: an outline lying wholly between the two lines crosses
    // neither and would otherwise be missed.
    for (const Point3i& p : surfacePoints) {
        const Point2d xz(p.x, p.z);
        if (GeomUtil::IsPointBetween(xz, r1, r2, l1, l2))
            found.push_back(xz);
    }
    if (found.empty())
        return false;

    double tmin = 1000.0;
    double tmax = -1000.0;
    for (const Point2d& p : found) {
        double t = 0.0;
        // t is 0 at s and 1 at e. With s = (0, 0), e = (100, 0), t from 0.2 to 1.5 and a margin of
        // 5, the new ends are at x = 15 and x = 155.
        GeomUtil::FindClosestPointOnLine(s, e, p, t);
        tmin = std::min(tmin, t);
        tmax = std::max(tmax, t);
    }
    Point2d along = e - s;
    if (length > 0.0)
        along = along / length;
    // Both ends are worked out before either is stored, since each depends on the old s and e.
    const Point2d start = s + (e - s) * tmin - along * margin;
    const Point2d end = s + (e - s) * tmax + along * margin;
    s = start;
    e = end;
    return true;
}

void CUDTapeOutline::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CUDTapeOutline));
    if (ar.IsStoring()) {
        ar << type << static_cast<int>(points.size());
        for (const Point2d& p : points)
            ar << p.x << p.y;
        return;
    }
    int readType = 0;
    ar >> readType;
    // Each point is two doubles.
    constexpr ULONGLONG kPointBytes = 16;
    const int count = platform::ReadStoredCount(ar, kPointBytes);
    // Read into a local list first, so an archive exception leaves the outline as it was. The
    // points are then appended, which expects an outline without any.
    std::vector<Point2d> read(static_cast<size_t>(count));
    for (Point2d& p : read)
        ar >> p.x >> p.y;
    // The points are sampled on the mold in model units, as ints.
    platform::CheckStoredPoints(ar, read.data(), count);
    type = readType;
    points.insert(points.end(), read.begin(), read.end());
}
