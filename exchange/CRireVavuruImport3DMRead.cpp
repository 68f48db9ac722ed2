// Reading the imported design from its model, the checks that decide which polylines
// belong to it, and the queries the design's sections ask of its edges.
#include "exchange/CRireVavuruImport3DM.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A polyline's first point must lie this close (1 mm) to an edge to belong to it.
constexpr double kOnEdge = 100.0;
// A section is probed along a line this long (1 m) from its point.
constexpr double kSectionProbe = 100000.0;
// How far past its ends the extended first edge segment may be met.
constexpr double kSegmentSlack = 1e-5;

std::vector<Point3d> AsDoubles(const std::vector<Point3i>& points)
{
    return std::vector<Point3d>(points.begin(), points.end());
}

// The distance from p to its nearest point of the polyline (the nearest foot on a
// segment, or the nearer end point); none for an empty polyline.
std::optional<double> NearestDistance(const std::vector<Point3i>& polyline, const Point3d& p)
{
    if (polyline.empty())
        return std::nullopt;
    std::vector<Point3d> pts = AsDoubles(polyline);
    Point3d nearest;
    if (pts.size() == 1)
        nearest = pts.front();
    else if (!GeomUtil::FindClosestPointOnPolyLine(pts.data(), static_cast<int>(pts.size()), p, nearest, true))
        return std::nullopt;
    return (p - nearest).norm();
}

std::vector<Point3i> ToModelUnits(const std::vector<Point3d>& points, int sign)
{
    std::vector<Point3i> out;
    out.reserve(points.size());
    for (const Point3d& p : points) {
        Point3i q = GeomUtil::FromMeters(p);
        q.x *= sign;
        out.push_back(q);
    }
    return out;
}

int ChordLength(const std::vector<Point3d>& points)
{
    return GeomUtil::FromMeters((points.back() - points.front()).norm());
}

// Where the segment a-b meets the plane through q with normal n, its parameter within
// [lo, hi]; nothing when it is parallel or misses.
std::optional<Point3i> SegmentCrossing(const Point3i& a, const Point3i& b, const Point3i& q, const Point3d& n,
                                       double lo, double hi)
{
    const Point3d d = Point3d(b) - Point3d(a);
    const double along = d.dot(n);
    if (along == 0.0)
        return std::nullopt;
    const double t = (Point3d(q) - Point3d(a)).dot(n) / along;
    if (!(t >= lo && t <= hi))
        return std::nullopt;
    const Point3d x = Point3d(a) + d * t;
    return Point3i(modelunits::roundHalfUp(x.x), modelunits::roundHalfUp(x.y), modelunits::roundHalfUp(x.z));
}

// The section end on the edge: the edge's first crossing with the section's plane,
// else the crossing of its first segment extended backwards by extension.
std::optional<Point3i> SectionEnd(const std::vector<Point3i>& edge, const Point3i& q, const Point3d& n,
                                  int extension)
{
    if (edge.size() < 2)
        return std::nullopt;
    std::vector<Point3i> pts(edge);
    Point3i hit;
    if (GeomUtil::PolylinePlaneIntersect(pts.data(), static_cast<int>(pts.size()), q, n, hit))
        return hit;
    const Point3i start = edge[0].translate_toward(edge[1], -static_cast<double>(extension));
    return SegmentCrossing(start, edge[1], q, n, -kSegmentSlack, 1.0 + kSegmentSlack);
}

Point3i SectionProbe(const Point3i& p, double angle)
{
    return Point3i(p.x + modelunits::roundHalfUp(kSectionProbe * std::cos(angle)), p.y,
                   p.z + modelunits::roundHalfUp(kSectionProbe * std::sin(angle)));
}

} // namespace

Point3d CRireVavuruImport3DM::SidePlaneNormal(const Point3i& a, const Point3i& b)
{
    const Point3d n(-(static_cast<double>(b.z) - a.z), 0.0, static_cast<double>(b.x) - a.x);
    const double len = n.norm();
    return len > 0.0 ? n / len : n;
}

bool CRireVavuruImport3DM::InitPostLoad()
{
    std::vector<Point3d> foot, leech, luff, head;
    GetObjectPoints("Foot", foot);
    GetObjectPoints("Leech", leech);
    GetObjectPoints("Luff", luff);
    GetObjectPoints("Head", head);
    if (foot.empty() || leech.empty() || luff.empty() || head.empty())
        return true;
    m_lengths[0] = ChordLength(luff);
    m_lengths[1] = ChordLength(leech);
    m_lengths[2] = ChordLength(foot);
    m_lengths[3] = ChordLength(head);
    // The luff lies forward of the leech, x growing aft.
    const int sign = luff.front().x > leech.front().x ? -1 : 1;
    m_footPoints = ToModelUnits(foot, sign);
    m_leechPoints = ToModelUnits(leech, sign);
    m_luffPoints = ToModelUnits(luff, sign);
    m_headPoints = ToModelUnits(head, sign);

    const auto each = [this, sign](const char* prefix, auto&& take) {
        std::vector<std::vector<Point3d>> lists;
        std::vector<CString> names;
        GetObjectPoints(prefix, lists, names);
        for (const std::vector<Point3d>& list : lists) {
            Polyline3DM line;
            line.points = ToModelUnits(list, sign);
            take(line);
        }
    };
    each("mould section ", [this](Polyline3DM& line) { m_sections.push_back(std::move(line)); });
    each("Pocket ", [this](Polyline3DM& line) {
        if (line.points.empty())
            return;
        const Point3d first(line.points.front());
        std::optional<double> d = NearestDistance(m_leechPoints, first);
        if (!d || !(*d < kOnEdge))
            d = NearestDistance(m_headPoints, first);
        if (d && *d < kOnEdge)
            m_battens.push_back(std::move(line));
    });
    each("Reef_", [this](Polyline3DM& line) {
        if (CheckLuffAndLeech(line.points, kOnEdge))
            m_reefLines.push_back(std::move(line));
    });
    each("ShapeStripe_", [this](Polyline3DM& line) { m_draftLines.push_back(std::move(line)); });
    each("Slide_Luff_", [this](Polyline3DM& line) { m_luffSlides.push_back(std::move(line)); });
    each("Seam", [this](Polyline3DM& line) {
        if (!line.points.empty() && line.points.back().x < line.points.front().x)
            std::reverse(line.points.begin(), line.points.end());
        m_seams.push_back(std::move(line));
    });
    each("Patch", [this](Polyline3DM& line) { m_patchLines.push_back(std::move(line)); });
    return true;
}

bool CRireVavuruImport3DM::CheckLuff(Point3i p, double tolerance) const
{
    const std::optional<double> d = NearestDistance(m_luffPoints, Point3d(p));
    return d && *d < tolerance;
}

bool CRireVavuruImport3DM::CheckLeech(Point3i p, double tolerance) const
{
    const std::optional<double> d = NearestDistance(m_leechPoints, Point3d(p));
    return d && *d < tolerance;
}

bool CRireVavuruImport3DM::CheckLuffAndLeech(std::vector<Point3i>& points, double tolerance) const
{
    if (points.empty())
        return false;
    const Point3d first(points.front()), last(points.back());
    const auto within = [tolerance](const std::optional<double>& d) { return d && *d <= tolerance; };
    if (within(NearestDistance(m_leechPoints, first)) && within(NearestDistance(m_luffPoints, last)))
        return true;
    if (within(NearestDistance(m_leechPoints, last)) && within(NearestDistance(m_luffPoints, first))) {
        std::reverse(points.begin(), points.end());
        return true;
    }
    return false;
}

void CRireVavuruImport3DM::RemoveDuplicates(std::vector<Point3i>& points, double distance)
{
    if (points.empty())
        return;
    std::vector<Point3i> kept{points.front()};
    for (size_t i = 1; i + 1 < points.size(); ++i)
        if ((Point3d(points[i]) - Point3d(kept.back())).norm() > distance)
            kept.push_back(points[i]);
    if (points.size() > 1) {
        const Point3i& last = points.back();
        // The first point stays whatever lies near it.
        if (kept.size() > 1 && (Point3d(last) - Point3d(kept.back())).norm() < distance)
            kept.back() = last;
        else
            kept.push_back(last);
    }
    points = std::move(kept);
}

double CRireVavuruImport3DM::MeanDistance(const std::vector<Point3d>& points, const std::vector<Point3i>& polyline)
{
    if (points.empty() || polyline.empty())
        return 0.0;
    double sum = 0.0;
    for (const Point3d& p : points)
        sum += NearestDistance(polyline, p).value_or(0.0);
    return sum / static_cast<double>(points.size());
}

Point3i CRireVavuruImport3DM::GetLuffAtZReference(int z, bool absolute) const
{
    if (m_luffPoints.empty())
        return Point3i(0, 0, 0);
    return GetLuffAtZ(absolute ? z : z + m_luffPoints.front().z);
}

Point3i CRireVavuruImport3DM::GetSectionLuffPointSurface(Point3i p, double angle) const
{
    const Point3i q = SectionProbe(p, angle);
    return SectionEnd(m_luffPoints, q, SidePlaneNormal(p, q), GetLuffChordLength()).value_or(Point3i(0, 0, 0));
}

Point3i CRireVavuruImport3DM::GetSectionLeechPointSurface(Point3i p, double angle, int& roach) const
{
    const Point3i q = SectionProbe(p, angle);
    const Point3d n = SidePlaneNormal(p, q);
    const Point3i end = SectionEnd(m_leechPoints, q, n, GetLuffChordLength()).value_or(Point3i(0, 0, 0));
    if (m_leechPoints.size() >= 2) {
        if (const std::optional<Point3i> chord =
                SegmentCrossing(m_leechPoints.front(), m_leechPoints.back(), q, n, 0.0, 1.0))
            roach = modelunits::truncate((Point3d(end) - Point3d(*chord)).norm());
    }
    return end;
}
