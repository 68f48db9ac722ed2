// Details designed on the sail (battens, reef points, windows, knockback and cut-out
// outlines, texts, crosses, pictures) carried onto a developed radial gore, the ticks
// placed across its luff, leech, foot and head, and the point marks where a detail
// crosses its side seams.
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "sail/details/PanelRasterImage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A luff tick on a run of one appended point takes the sail point only this near to
// the run's last segment (1 mm).
constexpr double kLuffSegmentReach = 100.0;
// The text of a luff tick stands this far beyond the tick's end across and down, that
// of a leech tick this far plus the tick's length in -x from its start.
constexpr double kLuffTextGap = 100.0;
constexpr double kLeechTextGap = 1500.0;
// A seam crossing mark is set onto the side's seam line when it lies this near (5 mm).
constexpr double kSeamSnap = 500.0;

double DetailDistance(const Point3i& a, const Point3i& b) { return Point3d(b - a).norm(); }

// The unit vector of v; false for a vector without length, which gives no direction.
bool DetailUnitOf(Point2d v, Point2d& u)
{
    const double len = v.norm();
    if (!(len > 0.0))
        return false;
    u = v / len;
    return true;
}

Point2d DetailLeftOf(Point2d u) { return Point2d(-u.y, u.x); }
Point2d DetailRightOf(Point2d u) { return Point2d(u.y, -u.x); }

// The point at length s along a developed edge, held to the edge's own length: the sail
// edge the length was measured on may be a little longer than its flat copy.
Point2d AtLength(std::vector<Point2d>& edge, double s)
{
    const double total = GeomUtil::SumLength(edge.data(), static_cast<int>(edge.size()));
    return GeomUtil::PointOnPolyLine(edge.data(), static_cast<int>(edge.size()), std::clamp(s, 0.0, total));
}

} // namespace

// ---- Shared rules.

bool RadialPanel2d::HasDevelopedRuns() const
{
    return points3d != nullptr && points2d != nullptr && !edge1.empty() && !edge2.empty() &&
           pointCount >= DevelopedCount();
}

bool RadialPanel2d::MapOntoPanel(Point3i p, Point2d& q)
{
    Point3i triangle;
    return inside_test(p) && find2d_from_3d_triangle(p, q, triangle);
}

int RadialPanel2d::FirstReachingZ(int first, int count, double z) const
{
    const int end = std::min(first + count, pointCount);
    for (int k = std::max(first, 0); k < end; ++k)
        if (points3d[k].z >= z)
            return k;
    return -1;
}

bool RadialPanel2d::DownRun(int k, int runFirst, Point2d& u) const
{
    if (k > runFirst)
        return DetailUnitOf(points2d[k - 1] - points2d[k], u);
    // The run's first point has no point below it on the run: the run's first segment,
    // not the neighbouring run's end, gives the direction there.
    return k + 1 < pointCount && DetailUnitOf(points2d[k] - points2d[k + 1], u);
}

std::vector<Point2d> RadialPanel2d::Right2dAlongRight3d() const
{
    if (points2d == nullptr)
        return {};
    const int n1 = static_cast<int>(edge1.size());
    int first = 0;
    int n = 0;
    if (topAsRight) {
        first = nLeft - 1;
        n = n1 - nLeft + 1;
    } else {
        const int b = nBottom > 0 ? 1 : 0;
        first = n1 + nBottom - b;
        n = static_cast<int>(edge2.size()) - nRightExtra - nRightTop - nBottom + b;
    }
    if (n <= 0 || first < 0 || first + n > pointCount)
        return {};
    std::vector<Point2d> edge(points2d + first, points2d + first + n);
    if (topAsRight)
        std::reverse(edge.begin(), edge.end());
    return edge;
}

bool RadialPanel2d::SideCrossing2d(Point3i a, Point3i b, Point2d& out)
{
    int n = 0;
    std::unique_ptr<Point3i[]> left3d(GetLeft3d(n));
    Point3i hit;
    double along = 0.0;
    if (left3d && GeomUtil::PolylineLineIntersectXZ(left3d.get(), n, a, b, hit, along)) {
        int m = 0;
        std::unique_ptr<Point2d[]> left2d(GetLeft2d(m));
        if (!left2d || m < 2)
            return false;
        std::vector<Point2d> edge(left2d.get(), left2d.get() + m);
        out = AtLength(edge, along);
        return true;
    }
    std::unique_ptr<Point3i[]> right3d(GetRight3d(n));
    if (!right3d || !GeomUtil::PolylineLineIntersectXZ(right3d.get(), n, a, b, hit, along))
        return false;
    // The flat right edge taken point for point with the sail's: the plain flat getter
    // starts after the bottom corner and does not follow a top that serves as the right.
    std::vector<Point2d> edge = Right2dAlongRight3d();
    if (edge.size() < 2)
        return false;
    out = AtLength(edge, along);
    return true;
}

// ---- Lines and texts.

void RadialPanel2d::AddDetailLine(Point3i* points, int n)
{
    if (points == nullptr || n <= 0)
        return;
    std::vector<Point2d> mapped;
    for (int i = 0; i < n; ++i) {
        Point2d q;
        if (MapOntoPanel(points[i], q))
            mapped.push_back(q);
    }
    if (mapped.empty())
        return;
    int m = 0;
    Point2d* line = newarray::Copy(mapped, m);
    AddDetailLine(line, m);
}

void RadialPanel2d::AddDetailLine(Point2d* points, int n)
{
    std::unique_ptr<Point2d[]> owned(points);
    if (points == nullptr || n <= 0)
        return;
    auto* line = new extra_line;
    line->points.assign(points, points + n);
    if (MirrorsFlippedOrSpun())
        for (Point2d& p : line->points)
            p = Mirrored(p);
    extraLines.push_back(line);
}

void RadialPanel2d::AddDetailText(Point3i p, const char* text)
{
    Point2d q;
    if (MapOntoPanel(p, q))
        AddDetailText(q, text);
}

void RadialPanel2d::AddDetailText(Point2d p, const char* text)
{
    if (MirrorsFlipped())
        p = Mirrored(p);
    extraTexts.push_back(new extra_text{p, text != nullptr ? std::string(text) : std::string()});
}

void RadialPanel2d::AddEdgeDetailLine(Point3i* points, int n)
{
    if (points == nullptr || n <= 0)
        return;
    // A copy: the zone hands one line to each of its panels in turn, so the crossing
    // found here must not change what the next panel is given.
    std::vector<Point3i> line(points, points + n);
    std::vector<int> onPanel;
    for (int i = 0; i < n; ++i)
        if (inside_test(line[i]))
            onPanel.push_back(i);

    if (onPanel.empty()) {
        // A segment running across the panel without a point on it: the middle of its
        // stretch inside stands for it, put between the segment's ends so that both
        // halves still reach the sides.
        int nl = 0;
        int nr = 0;
        std::unique_ptr<Point3i[]> left3d(GetLeft3d(nl));
        std::unique_ptr<Point3i[]> right3d(GetRight3d(nr));
        for (int j = 1; j < static_cast<int>(line.size()) && onPanel.empty(); ++j) {
            Point3i xL;
            Point3i xR;
            double along = 0.0;
            if (!left3d || !GeomUtil::PolylineLineIntersectXZ(left3d.get(), nl, line[j - 1], line[j], xL, along))
                continue;
            const bool right =
                right3d && GeomUtil::PolylineLineIntersectXZ(right3d.get(), nr, line[j - 1], line[j], xR, along);
            const Point3i c = xL * 0.5 + (right ? xR : line[j - 1]) * 0.5;
            if (inside_test(c)) {
                line.insert(line.begin() + j, c);
                onPanel.push_back(j);
            }
        }
    }
    if (onPanel.empty())
        return;

    std::vector<Point2d> mapped;
    int last = -1;
    for (int i : onPanel) {
        Point2d q;
        Point3i triangle;
        if (find2d_from_3d_triangle(line[i], q, triangle)) {
            mapped.push_back(q);
            last = i;
        }
    }
    if (mapped.size() == 1) {
        // One point on the panel: the line runs on to the sides it crosses.
        std::vector<Point2d> carried;
        Point2d side;
        if (last > 0 && SideCrossing2d(line[last - 1], line[last], side))
            carried.push_back(side);
        carried.push_back(mapped.front());
        if (last + 1 < static_cast<int>(line.size()) && SideCrossing2d(line[last], line[last + 1], side))
            carried.push_back(side);
        mapped.swap(carried);
    }
    if (mapped.size() < 2)
        return;
    int m = 0;
    Point2d* edgeLine = newarray::Copy(mapped, m);
    AddEdgeDetailLine(edgeLine, m);
}

// ---- Marks at a sail point.

void RadialPanel2d::AddDetailCross(Point3i p, double size)
{
    Point2d q;
    if (!MapOntoPanel(p, q))
        return;
    AddCrossLines(q, size);
}

void RadialPanel2d::AddDetailL(Point3i p, double a, double b)
{
    Point2d q;
    if (!MapOntoPanel(p, q))
        return;
    AddLLines(q, a, b);
}

void RadialPanel2d::AddPanelRasterImage(PanelRasterImage* image)
{
    if (image == nullptr)
        return;
    if (MirrorsFlippedOrSpun())
        image->Flip(flipReference);
    rasterImages.push_back(image);
}

// ---- Ticks across the sail's edges.

void RadialPanel2d::AddDetailFoot(Point3i p, double length, const char* text)
{
    if (!foot || nBottom <= 0 || !HasDevelopedRuns())
        return;
    const int first = static_cast<int>(edge1.size());
    if (first + nBottom > pointCount || p.x < points3d[first].x || p.x > points3d[first + nBottom - 1].x)
        return;
    int k = -1;
    for (int i = 1; i < nBottom && k < 0; ++i)
        if (points3d[first + i].x >= p.x)
            k = first + i;
    Point2d u;
    if (k < 0 || !DetailUnitOf(points2d[k] - points2d[k - 1], u))
        return;
    const Point2d m = points2d[k - 1] + u * DetailDistance(points3d[k - 1], p);
    const Point2d e = m + DetailLeftOf(u) * length;
    AddDetailLine(m, e);
    if (text != nullptr)
        AddDetailText(e, text);
}

void RadialPanel2d::AddDetailLeech(Point3i p, double length, const char* text)
{
    if (!leech || nRightExtra != 0 || !HasDevelopedRuns())
        return;
    const int n1 = static_cast<int>(edge1.size());
    const int top = n1 + static_cast<int>(edge2.size()) - 1;
    const int start = n1 + nBottom + nBottomExtra;
    if (start > top || p.z < points3d[start].z || p.z > points3d[top].z)
        return;
    const int k = FirstReachingZ(start, static_cast<int>(edge2.size()) - nBottom - nBottomExtra, p.z);
    Point2d u;
    if (k < 0 || !DownRun(k, n1, u))
        return;
    const Point2d m = points2d[k] + u * DetailDistance(points3d[k], p);
    AddDetailLine(m, m + DetailRightOf(u) * length);
    if (text != nullptr)
        AddDetailText(Point2d(m.x - length - kLeechTextGap, m.y), text);
}

void RadialPanel2d::AddDetailHead(Point3i p, double length, const char*)
{
    if (!head || !HasDevelopedRuns())
        return;
    const int a = static_cast<int>(edge1.size()) - 1;
    const int b = a + static_cast<int>(edge2.size());
    if (p.x < points3d[a].x || p.x > points3d[b].x)
        return;
    Point2d u;
    if (!DetailUnitOf(points2d[b] - points2d[a], u))
        return;
    const Point2d m = points2d[a] + u * DetailDistance(points3d[a], p);
    AddDetailLine(m, m + DetailRightOf(u) * length);
}

void RadialPanel2d::AddDetailLuff(Point3i p, double length, const char* text)
{
    if (!luff || !HasDevelopedRuns())
        return;
    const int n1 = static_cast<int>(edge1.size());
    Point2d m;
    Point2d e;
    if (nRightExtra == 0 && !topAsLuff && nLeftExtra <= 0) {
        if (nLeft <= 0 || nLeft > n1 || p.z < points3d[0].z || p.z > points3d[nLeft - 1].z)
            return;
        const int i = FirstReachingZ(0, nLeft, p.z);
        if (i < 0)
            return;
        const double d = DetailDistance(points3d[i], p);
        Point2d u;
        if (d > 0.0 && i > 0 && DetailUnitOf(points2d[i - 1] - points2d[i], u)) {
            m = points2d[i] + u * d;
            e = m + DetailLeftOf(u) * length;
        } else {
            // On a run point (or below the first) the tick starts at that point itself.
            m = points2d[d > 0.0 && i > 0 ? i - 1 : i];
            e = Point2d(m.x + length, m.y);
        }
    } else if (nLeftExtra == 1 && n1 > 1) {
        const Point3i& a = points3d[n1 - 2];
        const Point3i& b = points3d[n1 - 1];
        if (!(std::min(a.z, b.z) < p.z && p.z < std::max(a.z, b.z)))
            return;
        double t = 0.0;
        const Point3i c = GeomUtil::FindClosestPointOnLine(a, b, p, t);
        if (!(t > 0.0 && t < 1.0) || !(DetailDistance(c, p) < kLuffSegmentReach))
            return;
        const Point2d run = points2d[n1 - 1] - points2d[n1 - 2];
        Point2d u;
        if (!DetailUnitOf(run, u))
            return;
        m = points2d[n1 - 2] + run * t;
        e = m + DetailRightOf(u) * length;
    } else {
        return;
    }
    AddDetailLine(m, e);
    if (text != nullptr)
        AddDetailText(Point2d(m.x + length + kLuffTextGap, m.y - length - kLuffTextGap), text);
}

// ---- Where a detail crosses the side seams.

void RadialPanel2d::AddDetailPointSeamIntersect(Point3i* points, int n, bool left, bool right)
{
    if (points == nullptr || n < 2 || !HasDevelopedRuns())
        return;
    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    const std::vector<Point3i> onLeft = GeomUtil::PolylinePolylineIntersect(points3d, n1, points, n);
    const std::vector<Point3i> onRight = GeomUtil::PolylinePolylineIntersect(points3d + n1, n2, points, n);

    const auto mark = [&](const Point3i& c, int k, int runFirst, int seamSlot) {
        Point2d u;
        if (k < 0 || !DownRun(k, runFirst, u))
            return;
        Point2d m = points2d[k] + u * DetailDistance(points3d[k], c);
        if (MirrorsFlippedOrSpun())
            m = Mirrored(m);
        // A spun panel lies the other way round: its runs' seams change sides.
        if (spinFlip)
            seamSlot = seamSlot == RIGHT ? LEFT : RIGHT;
        Point2d onSeam;
        if (seams.lines[seamSlot] != nullptr && seams.counts[seamSlot] > 0 &&
            GeomUtil::FindClosestPointOnPolyLine(seams.lines[seamSlot], seams.counts[seamSlot], m, onSeam, false) &&
            (m - onSeam).norm() < kSeamSnap)
            m = onSeam;
        auto* line = new extra_line;
        line->points = {m};
        line->pointMark = true;
        extraLines.push_back(line);
    };

    if (right) {
        const int start = n1 + nBottom + nBottomExtra;
        const int top = n1 + n2 - 1;
        for (const Point3i& c : onRight) {
            if (start > top || c.z < points3d[start].z || c.z > points3d[top].z)
                continue;
            mark(c, FirstReachingZ(start, n2 - nBottom - nBottomExtra, c.z), n1, RIGHT);
        }
    }
    if (left) {
        for (const Point3i& c : onLeft) {
            if (c.z < points3d[n1].z || c.z > points3d[n1 - 1].z)
                continue;
            mark(c, FirstReachingZ(0, n1, c.z), 0, LEFT);
        }
    }
}
