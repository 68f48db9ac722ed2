// The cuts across a sun cover's strip: made from an outline point or from a place
// along the reference edges, their ends moved, and the leech point facing a luff
// point.
#include "patches/CUVCover.h"

#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include <cmath>
#include <limits>
#include <memory>

using EdgeType = EdgeEnum::EdgeType;

namespace {

// The cover numbers its inner outline after the sail's edges.
constexpr int kOutlineEdge = 5;
// The line from an outline point to its edge point is tested for crossing the outline
// from this share of the way along, so that its own start does not count.
constexpr double kCrossingStart = 0.01;

// Adding one half and taking the floor rounds to the nearest unit on both sides of zero, where a
// bare cast would pull negatives toward it: 2.6 gives 3 and -2.6 gives -3. The plan's y becomes z,
// and the height is 0.
Point3i Rounded(Point2d p)
{
    return Point3i(static_cast<int>(std::floor(p.x + 0.5)), 0, static_cast<int>(std::floor(p.y + 0.5)));
}

// The distance from p to the nearest point of the polyline, each segment's foot held
// on the segment.
double NearestDistance(const Point2d* line, int n, Point2d p)
{
    // With no points at all this huge value is what comes back, so an empty line never counts as
    // near.
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i + 1 < n; ++i) {
        const Point2d d = line[i + 1] - line[i];
        const double length2 = d.x * d.x + d.y * d.y;
        // Two equal neighbouring points would divide by zero here; t = 0 measures to that point
        // instead.
        double t = length2 > 0.0 ? ((p.x - line[i].x) * d.x + (p.y - line[i].y) * d.y) / length2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        best = std::min(best, (p - (line[i] + d * t)).norm());
    }
    if (n == 1)
        best = (p - line[0]).norm();
    return best;
}

} // namespace

// GetCutFromParam turns its parameter into a distance by this same sum, so both must go through
// the same list of reference edges.
double CUVCover::GetReferenceLength()
{
    double total = 0.0;
    for (const ReferenceEdge& e : GetReferenceEdges())
        total += e.length;
    return total;
}

// Goes through the runs and keeps the nearest edge point that the outline does not block. When no
// run qualifies, edge is left as it was and position becomes 0; on the early return neither is
// written. Only the result tells whether they can be used.
bool CUVCover::GetMatchingEdgePointToOutline(double outlinePercent, EdgeType& edge, double& position)
{
    int n = 0;
    std::unique_ptr<Point2d[]> line(m_outline.GetPolyline(n));
    if (line == nullptr || n < 2 || m_sail == nullptr)
        return false;
    const Point2d p = GeomUtil::PointOnPolyLine(line.get(), n, GeomUtil::SumLength(line.get(), n) * outlinePercent / 100.0);
    const Point2d tangent = m_outline.GetTangentAtPercentage(outlinePercent);
    const Point3i p3 = Rounded(p);
    const int k = GetNumEdges();
    // The two part runs of a strip round the sail face nothing of their own.
    const int first = k == 5 ? 1 : 0;
    const int last = k == 5 ? 3 : k - 1;
    // Edge points half a luff length away or farther are out of reach. Each accepted run shrinks
    // the radius to its own distance, so the nearest wins and a tie stays with the earlier run.
    double radius = m_sail->GetLuffLength() / 2.0;
    bool found = false;
    double bestFrom = 0.0;
    double bestTo = 0.0;
    double bestFraction = 0.0;
    for (int run = first; run <= last; ++run) {
        int count = 0;
        EdgeType runEdge = EdgeEnum::Foot;
        double from = 0.0;
        double to = 0.0;
        std::unique_ptr<Point3i[]> points(GetEdgePointsData(run, count, runEdge, from, to));
        if (points == nullptr || count < 2)
            continue;
        double fraction = 0.0;
        Point3i at;
        // This intersection only filters: a run that the outline's tangent finds no point on is
        // skipped. Its fraction and point are overwritten by the chord's intersection below.
        if (!GeomUtil::FindIntersectPointOnPolyLineFraction(points.get(), count, p3, Point3d(tangent.x, 0.0, tangent.y),
                                                            fraction, at))
            continue;
        Point3d chord(points[0] - points[count - 1]);
        const double chordLength = chord.norm();
        // A run whose ends coincide has no chord direction to normalise.
        if (!(chordLength > 0.0))
            continue;
        chord = chord * (1.0 / chordLength);
        if (!GeomUtil::FindIntersectPointOnPolyLineFraction(points.get(), count, p3, chord, fraction, at))
            continue;
        const double distance = Point3d(at - p3).norm();
        if (!(distance < radius))
            continue;
        const Point2d q(at.x, at.z);
        Point2d crossing;
        // With the edge point 500 units away, the test starts 5 units out from the outline. Any
        // crossing beyond that means the cut would pass through the outline again.
        if (GeomUtil::PolylineLineIntersect(line.get(), n, p + (q - p) * kCrossingStart, q, crossing))
            continue;
        // The radius shrinks only after the crossing test, so a near but blocked run cannot shut
        // out a farther one that is clear.
        radius = distance;
        edge = runEdge;
        bestFrom = from;
        bestTo = to;
        bestFraction = fraction;
        found = true;
    }
    // The fraction counts along the run, while the position counts along the whole edge: a run
    // from 20 to 60 with fraction 0.25 gives 30.
    position = bestFrom + (bestTo - bestFrom) * bestFraction;
    return found;
}

// The outline position is written before the edge is searched for, so it may have changed even
// when the result is false. The outline edge is left for the caller to set.
bool CUVCover::GetCutFromOutlinePoint(Point2d p, CutLine& cut)
{
    int n = 0;
    std::unique_ptr<Point2d[]> line(m_outline.GetPolyline(n));
    double f = 0.0;
    if (line == nullptr || n < 2 || !GeomUtil::FindClosestPointOnPolyLineFraction(line.get(), n, p, f))
        return false;
    cut.outlinePos = f * 100.0;
    EdgeType edge = static_cast<EdgeType>(cut.edge);
    double position = 0.0;
    if (!GetMatchingEdgePointToOutline(cut.outlinePos, edge, position))
        return false;
    cut.edge = edge;
    cut.edgePos = position;
    return true;
}

void CUVCover::AddCut(Point2d p)
{
    CutLine cut;
    if (GetCutFromOutlinePoint(p, cut))
        m_cuts.push_back(CutLine{cut.edgePos, cut.outlinePos, cut.edge, kOutlineEdge, 0.0});
}

// An index outside the list is ignored. Later cuts move down by one, so indexes held elsewhere no
// longer match.
void CUVCover::DeleteCut(int index)
{
    if (index >= 0 && index < static_cast<int>(m_cuts.size()))
        m_cuts.erase(m_cuts.begin() + index);
}

void CUVCover::UpdateCutOutlinePoint(int index, Point2d p)
{
    if (index < 0 || index >= static_cast<int>(m_cuts.size()))
        return;
    CutLine& cut = m_cuts[static_cast<size_t>(index)];
    int n = 0;
    std::unique_ptr<Point2d[]> line(m_outline.GetPolyline(n));
    double f = 0.0;
    // The outline comes first; the far side is tried only when no closest outline point is found.
    // If that fails too, the cut keeps its old end.
    if (line != nullptr && n > 1 && GeomUtil::FindClosestPointOnPolyLineFraction(line.get(), n, p, f)) {
        cut.outlinePos = f * 100.0;
        cut.outlineEdge = kOutlineEdge;
    } else if (cut.edge == EdgeEnum::Leech || cut.edge == EdgeEnum::Luff) {
        // Off the outline a cut from one side of the head may cross to the other.
        const EdgeType far = cut.edge == EdgeEnum::Leech ? EdgeEnum::Luff : EdgeEnum::Leech;
        const double k = m_outline.absToRelative(p, far);
        if (k >= 0.0 && k < 100.0 && IsPartOfCover(far, k)) {
            cut.outlinePos = k;
            cut.outlineEdge = far;
        }
    }
    SetDirty();
}

void CUVCover::UpdateCutEdgePoint(int index, Point2d p)
{
    if (index < 0 || index >= static_cast<int>(m_cuts.size()))
        return;
    CutLine& cut = m_cuts[static_cast<size_t>(index)];
    double position = m_outline.absToRelative(p, cut.edge);
    // A cut changes edge only when it already sits at the corner the point maps to. Moving from 80
    // to 100 parks it at the corner; a second update that again gives 100 passes it to the next
    // edge, where the point is measured afresh.
    if ((position == 0.0 || position == 100.0) && position == cut.edgePos) {
        double corner = cut.edgePos;
        cut.edge = GetNextEdge(static_cast<EdgeType>(cut.edge), corner);
        position = m_outline.absToRelative(p, cut.edge);
    }
    cut.edgePos = position;
    SetDirty();
}

// Takes t as a share of the whole reference length, both ends excluded. The outline end is tried
// straight across, then on the opposite side of the sail, and last, unless strict, at the closest
// outline point.
bool CUVCover::GetCutFromParam(double t, CutLine& cut, bool strict)
{
    if (!(t > 0.0 && t < 1.0) || m_sail == nullptr)
        return false;
    const double total = GetReferenceLength();
    const double target = t * total;
    const ReferenceEdge* found = nullptr;
    double before = 0.0;
    for (const ReferenceEdge& e : GetReferenceEdges()) {
        // With lengths 300, 500 and 200, t = 0.5 gives a target of 500: the first edge is passed
        // and the point lies 200 along the second. A target exactly on a joint belongs to the next
        // edge, and edges of no length are passed over.
        if (before + e.length > target) {
            found = &e;
            break;
        }
        before += e.length;
    }
    if (found == nullptr || found->points.empty() || found->edge == EdgeEnum::Midline)
        return false;
    std::vector<Point3i> runPoints = found->points;
    const Point3i q = GeomUtil::PointOnPolyLine(runPoints.data(), static_cast<int>(runPoints.size()), target - before);
    int n = 0;
    // The measure owns its edges.
    Point3i* edgePoints = m_sail->GetMeasure().GetEdgePoints(static_cast<EdgeType>(found->edge), n);
    double g = 0.0;
    if (edgePoints == nullptr || n < 2 || !GeomUtil::FindClosestPointOnPolyLineFraction(edgePoints, n, q, g))
        return false;
    // The edge end is stored before the outline end is known, so a false result can still leave
    // these two fields changed.
    cut.edgePos = g * 100.0;
    cut.edge = found->edge;

    const double dx = edgePoints[n - 1].x - edgePoints[0].x;
    const double dz = edgePoints[n - 1].z - edgePoints[0].z;
    int m = 0;
    std::unique_ptr<Point2d[]> line(m_outline.GetPolyline(m));
    if (line == nullptr || m < 2)
        return false;
    const Point2d q2(q.x, q.z);
    Point2d crossing;
    double h = 0.0;
    // Swapping the chord's parts and negating one turns it a right angle: (400, 300) becomes
    // (-300, 400). The cut thus leaves square to the edge's end-to-end line, not to its local
    // curve.
    if (GeomUtil::PolylineLineProjectedIntersectClosest(line.get(), m, q2, q2 + Point2d(-dz, dx), crossing) &&
        GeomUtil::FindClosestPointOnPolyLineFraction(line.get(), m, crossing, h)) {
        cut.outlineEdge = kOutlineEdge;
        cut.outlinePos = h * 100.0;
        return true;
    }
    const double outlineDistance = NearestDistance(line.get(), m, q2);
    if (cut.edge == EdgeEnum::Leech || cut.edge == EdgeEnum::Luff) {
        const EdgeType far = cut.edge == EdgeEnum::Leech ? EdgeEnum::Luff : EdgeEnum::Leech;
        int farCount = 0;
        Point3i* farPoints = m_sail->GetMeasure().GetEdgePoints(far, farCount);
        const Point3i flat = Rounded(q2);
        double fraction = 0.0;
        Point3i at;
        if (farPoints != nullptr &&
            GeomUtil::FindIntersectPointOnPolyLineFraction(farPoints, farCount, flat, Point3d(dx, 0.0, dz), fraction,
                                                           at)) {
            const double k = fraction * 100.0;
            // The opposite side is accepted only when it is part of the cover and nearer than
            // twice the outline's distance: with the outline 400 away, it must lie within 800.
            if (k >= 0.0 && k < 100.0 && IsPartOfCover(far, k) && Point3d(at - flat).norm() < 2.0 * outlineDistance) {
                cut.outlineEdge = far;
                cut.outlinePos = k;
                return true;
            }
        }
    }
    if (strict)
        return false;
    if (!GeomUtil::FindClosestPointOnPolyLineFraction(line.get(), m, q2, h))
        return false;
    cut.outlineEdge = kOutlineEdge;
    cut.outlinePos = h * 100.0;
    return true;
}

// Positions on different outline edges are percentages of different lines, so they are compared
// only when the edges match. There the new cut must lie strictly beyond the last one in the list;
// an equal position is refused.
bool CUVCover::GetSearchParamValid(double t)
{
    CutLine cut;
    if (!GetCutFromParam(t, cut, true))
        return false;
    if (m_cuts.empty())
        return true;
    const CutLine& last = m_cuts.back();
    return cut.outlineEdge != last.outlineEdge || cut.outlinePos > last.outlinePos;
}

// Follows the direction of the last cut, or the x axis when there is none or its ends coincide. A
// failure also returns 0, the same value as a hit at the leech's first point.
double CUVCover::GetMatchingLeechCutPoint(double luffPercent)
{
    if (m_sail == nullptr)
        return 0.0;
    Point2d d(1.0, 0.0);
    if (!m_cuts.empty()) {
        const CutLine& last = m_cuts.back();
        const Point2d far = m_outline.relativeToAbs(last.outlinePos, static_cast<EdgeType>(last.outlineEdge));
        const Point2d near = m_outline.relativeToAbs(last.edgePos, static_cast<EdgeType>(last.edge));
        const double length = (far - near).norm();
        if (length > 0.0)
            d = (far - near) * (1.0 / length);
    }
    const Point2d luff = m_outline.relativeToAbs(luffPercent, EdgeEnum::Luff);
    int n = 0;
    Point3i* leech = m_sail->GetMeasure().GetEdgePoints(EdgeEnum::Leech, n);
    double fraction = 0.0;
    Point3i at;
    // The vector passed is the cut's direction turned a right angle: (1, 0) becomes x = 0, z = 1.
    if (leech == nullptr || n < 2 ||
        !GeomUtil::FindIntersectPointOnPolyLineFraction(leech, n, Rounded(luff), Point3d(-d.y, 0.0, d.x), fraction, at))
        return 0.0;
    return fraction * 100.0;
}
