// A ply under a sun cover: which developed panels the cover lies over, and the parts
// of a ply's sail-edge runs and of the cover's inner outline that belong to it, so the
// ply can be drawn on the sail.
#include "cutting/panels/UVPanel2d.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"

#include <memory>

namespace {

// The cover's inner outline is carried this far (1 m) past its ends so that a run
// ending just beyond it still meets it.
constexpr double kCoverEdgeExtension = 100000.0;
// A run whose middle lies this close (1 mm) to the cover's perimeter lies under it.
constexpr double kOnPerimeter = 100.0;

Point2d SideView(const Point3i& p) { return Point2d(p.x, p.z); }

// Strictly left of s->e in the side view; a point on the line (or at an end) is not.
bool LeftOf(const Point3i& p, const Point2d& s, const Point2d& e)
{
    // The sign of the cross product gives the side. For s = (0, 0), e = (0, 10) and a point seen
    // at (-2, 5) it is 0 * 5 - 10 * (-2) = 20, so the point is left.
    const Point2d d = e - s;
    const Point2d q = SideView(p) - s;
    return d.x * q.y - d.y * q.x > 0.0;
}

// Moves end away from before along their direction in space, y included. From (0, 0, 0) to (30000,
// 0, 40000) the length is 50000, the step is doubled to (60000, 0, 80000), and the result is
// (90000, 0, 120000).
Point3i Extended(const Point3i& end, const Point3i& before)
{
    Point3d d(end.x - before.x, end.y - before.y, end.z - before.z);
    const double len = d.norm();
    // Two coinciding points have no direction, and dividing by their distance would fail, so the
    // end stays where it is.
    if (!(len > 0.0))
        return end;
    d = d * (kCoverEdgeExtension / len);
    return Point3i(static_cast<int>(end.x + d.x), static_cast<int>(end.y + d.y), static_cast<int>(end.z + d.z));
}

// Takes over an array made with new[] and frees it on every path, also when count is 0. The caller
// must not use the pointer afterwards.
std::vector<Point3i> Owned(Point3i* points, int count)
{
    std::unique_ptr<Point3i[]> owned(points);
    return owned != nullptr && count > 0 ? std::vector<Point3i>(owned.get(), owned.get() + count)
                                         : std::vector<Point3i>();
}

} // namespace

void UVPanel2d::InitialiseCoverPly(CrossPanel2d* source, double luffValue, double leechValue, double footValue,
                                   double headValue, double outlineValue, CSailCuttingPattern* pattern,
                                   int seamWidth)
{
    if (source == nullptr)
        return;
    Panel2d::CopyFromPointer(source);
    // The order matters as in InitialisePly: the base copy brings the source's excess, these
    // values replace it, and InitPly reads them with the seam width. Here the width comes from the
    // caller rather than from the cross seam.
    StoreExcess(luffValue, leechValue, footValue, headValue, outlineValue);
    SeamWidth = seamWidth;
    cuttingPattern = pattern;
    InitPly(source, false);
}

bool UVPanel2d::CheckInside(std::vector<Point3i> outline, bool)
{
    if (points3d == nullptr || pointCount <= 0 || tris.empty() || outline.empty())
        return false;
    // One triangle stands for the whole panel, so a partly covered panel is judged by this spot
    // alone. With 5 triangles it is the one at index 2.
    const Point3i& t = tris[tris.size() / 2];
    // The corners index points3d, so a triangle pointing outside the array answers false before
    // anything is read.
    for (int index : {t.x, t.y, t.z})
        if (index < 0 || index >= pointCount)
            return false;
    const Point3i& a = points3d[t.x];
    const Point3i& b = points3d[t.y];
    const Point3i& c = points3d[t.z];
    const Point2d centre((a.x + b.x + c.x) / 3.0, (a.z + b.z + c.z) / 3.0);
    std::vector<Point2d> side;
    side.reserve(outline.size());
    for (const Point3i& p : outline)
        side.push_back(SideView(p));
    // Only -1 counts as outside, so a centre lying on the outline is accepted.
    return GeomUtil::PointInPerimeter(side.data(), static_cast<int>(side.size()), centre) != -1;
}

void UVPanel2d::Cut3dPointsToPerimeter(std::vector<Point3i> coverOutline, std::vector<Point3i> coverEdge, bool side,
                                       bool)
{
    // Returning here leaves the results of an earlier call as they were.
    if (coverOutline.empty() || coverEdge.empty())
        return;
    std::vector<Point2d> outline;
    outline.reserve(coverOutline.size());
    for (const Point3i& p : coverOutline)
        outline.push_back(SideView(p));
    // Reads the runs that InitPly stored, so the ply has to be initialised first.
    plyEdge1Points3d = GetPanelEdgeInsideCover(edge1.data(), static_cast<int>(edge1.size()), outline, coverEdge, side);
    plyEdge2Points3d = GetPanelEdgeInsideCover(edge2.data(), static_cast<int>(edge2.size()), outline, coverEdge, side);
    int count = 0;
    Point3i* inside = CutOutlineToEdge(coverEdge, count);
    // The count is filled by the call above. Nesting both calls in one expression would leave it
    // open whether count is read before or after it is set.
    plyOutlinePoints3d = Owned(inside, count);
    ply3dDone = plyOutlinePoints3d.size() > 1 && (plyEdge1Points3d.size() > 1 || plyEdge2Points3d.size() > 1);
}

Point3i* UVPanel2d::CutOutlineToEdge(std::vector<Point3i> line, int& count)
{
    // Set first so that every null return below carries a count of 0.
    count = 0;
    if (line.empty())
        return nullptr;
    std::vector<Point2d> perimeter;
    perimeter.reserve(edge1.size() + edge2.size() + 1);
    for (const Point3i& p : edge1)
        perimeter.push_back(SideView(p));
    // The second run is walked backwards so the outline goes round instead of crossing itself.
    // Runs (0, 0)-(10, 0) and (0, 5)-(10, 5) give (0, 0), (10, 0), (10, 5), (0, 5), and the first
    // point is then repeated to close it.
    for (auto it = edge2.rbegin(); it != edge2.rend(); ++it)
        perimeter.push_back(SideView(*it));
    if (perimeter.empty())
        return nullptr;
    perimeter.push_back(perimeter.front());
    const std::vector<Point3i> inside =
        GeomUtil::GetPolylineCutToPerimeter(line.data(), static_cast<int>(line.size()), perimeter);
    if (inside.empty())
        return nullptr;
    count = static_cast<int>(inside.size());
    auto* points = new Point3i[inside.size()];
    std::copy(inside.begin(), inside.end(), points);
    return points;
}

std::vector<Point3i> UVPanel2d::GetPanelEdgeInsideCover(Point3i* edge, int count, std::vector<Point2d> coverOutline,
                                                        std::vector<Point3i> coverEdge, bool side)
{
    // A ply without a run has nothing to lie under the cover.
    if (edge == nullptr || count < 1 || coverEdge.empty())
        return {};
    std::vector<Point3i> extended = coverEdge;
    if (extended.size() >= 2) {
        const size_t n = extended.size();
        // Both new ends are computed before the insertion, which shifts the indices.
        const Point3i front = Extended(extended[0], extended[1]);
        const Point3i back = Extended(extended[n - 1], extended[n - 2]);
        extended.insert(extended.begin(), front);
        extended.push_back(back);
    }
    const Point3i& first = edge[0];
    const Point3i& last = edge[count - 1];
    bool hasStart = false;
    bool hasEnd = false;
    Point3i start;
    Point3i end;
    // Each segment of the lengthened outline is tried, and a later crossing replaces an earlier
    // one of the same kind.
    for (size_t i = 1; i < extended.size(); ++i) {
        Point3i crossing;
        double along = 0.0;
        if (!GeomUtil::PolylineLineIntersectXZ(edge, count, extended[i - 1], extended[i], crossing, along))
            continue;
        Point2d s = SideView(extended[i - 1]);
        Point2d e = SideView(extended[i]);
        // The sides of the run's two ends are taken against the crossed segment, not the whole
        // outline, so on a bent outline they hold only for that segment.
        bool a = LeftOf(first, s, e);
        bool b = LeftOf(last, s, e);
        // Both ends on one side of a crossed segment: the run's chord tells the side by
        // the segment it crosses instead.
        if (a == b && FindIntersectingSegment(extended, first, last, s, e)) {
            a = LeftOf(first, s, e);
            b = LeftOf(last, s, e);
        }
        if (a == side) {
            if (b != side) {
                end = crossing;
                hasEnd = true;
            }
        } else {
            start = crossing;
            hasStart = true;
        }
    }
    int m = 0;
    std::unique_ptr<Point3i[]> part;
    if (hasStart && hasEnd) {
        part.reset(GeomUtil::GetPointsFromPolyLineByPositions(edge, count, start, end, m));
    } else if (hasStart) {
        if (start == first)
            return std::vector<Point3i>(edge, edge + count);
        part.reset(GeomUtil::GetPointsFromPolyLineByPositions(edge, count, first, start, m));
    } else if (hasEnd) {
        part.reset(GeomUtil::GetPointsFromPolyLineByPositions(edge, count, end, last, m));
    } else {
        // Without a recorded crossing the run is kept whole or dropped whole, and its middle point
        // decides.
        const Point2d middle = SideView(edge[count / 2]);
        const int n = static_cast<int>(coverOutline.size());
        bool under = n > 0 && GeomUtil::PointInPerimeter(coverOutline.data(), n, middle) == 1;
        double fraction = 0.0;
        Point2d nearest;
        // The distance is needed only when the middle is not strictly inside. A middle 60 units
        // from the outline still counts as under the cover, one at 100 does not.
        if (!under && n > 0 &&
            GeomUtil::FindClosestPointOnPolyLineFraction(coverOutline.data(), n, middle, fraction, nearest))
            under = (nearest - middle).norm() < kOnPerimeter;
        return under ? std::vector<Point3i>(edge, edge + count) : std::vector<Point3i>();
    }
    if (part == nullptr || m <= 0)
        return {};
    return std::vector<Point3i>(part.get(), part.get() + m);
}

bool UVPanel2d::FindIntersectingSegment(std::vector<Point3i>& polyline, Point3i a, Point3i b, Point2d& segmentStart,
                                        Point2d& segmentEnd)
{
    // Without a hit the two output points stay untouched, so the caller goes on with the sides it
    // already found.
    for (size_t i = 1; i < polyline.size(); ++i) {
        Point3i crossing;
        if (GeomUtil::LineLineIntersectXZ(a, b, polyline[i - 1], polyline[i], crossing)) {
            segmentStart = SideView(polyline[i - 1]);
            segmentEnd = SideView(polyline[i]);
            return true;
        }
    }
    return false;
}
