// Where a sun cover lies along the sail's edges: the corner steps of its walk, the
// edge points under the strip, places along it by percentage, and the per-panel
// materials and alignments.
#include "patches/CUVCover.h"

#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include <algorithm>
#include <memory>
#include <vector>

using EdgeType = EdgeEnum::EdgeType;

// The step rule lives in CUVCoverOutline, so the cover and its outline go round the corners in the
// same order. Position is passed by reference and may be changed by the step.
EdgeType CUVCover::GetNextEdge(EdgeType edge, double& position)
{
    return static_cast<EdgeType>(CUVCoverOutline::GetNextEdge(edge, position));
}

bool CUVCover::is_edge_clockwise(EdgeType edge) { return CUVCoverOutline::is_edge_clockwise(edge); }

EdgeType CUVCover::GetEdge(int count) const { return GetEdge(GetSrcEdge(), count); }

// Takes count steps along the walk; zero or a negative count returns the starting edge.
EdgeType CUVCover::GetEdge(EdgeType edge, int count) const
{
    for (int i = 0; i < count; ++i)
        edge = GetNextEdge(edge);
    return edge;
}

// Tests a place given as an edge and a percentage against the walk from source to destination.
// Positions count from 0 up to but not including 100. The end edges are covered only on the walk's
// side of their end position, and the edges between them in full.
bool CUVCover::IsPartOfCover(EdgeType edge, double position) const
{
    if (position < 0.0 || position >= 100.0)
        return false;
    const int k = GetNumEdges();
    const EdgeType source = GetSrcEdge();
    const EdgeType destination = GetDestEdge();
    const double from = GetSrcPos();
    const double to = GetDestPos();
    const bool with = get_edge_direction_match(edge);
    if (edge == source && edge == destination) {
        // The stretch walked from the source to the destination, whichever way the
        // edge's positions run: on a single run between the two, once round the sail
        // everything but the gap between them.
        const double low = with ? from : to;
        // For a single run walked against the edge from 60 to 20, low is 20 and high is 60, so the
        // range test works in both directions.
        const double high = with ? to : from;
        if (k == 1)
            return low <= position && position <= high;
        // Walked with the edge from 80 round to 30, positions from 80 up and from 30 down are
        // covered, which leaves out the gap between.
        return with ? (position >= from || position <= to) : (position <= from || position >= to);
    }
    if (edge == source)
        return with ? position >= from : position <= from;
    if (edge == destination)
        return with ? position <= to : position >= to;
    // Runs 1 to k - 2 are whole edges, so the position no longer matters.
    for (int i = 1; i <= k - 2; ++i)
        if (GetEdge(i) == edge)
            return true;
    return false;
}

// Converts a percentage of the strip's whole length into an edge and a position on it, weighting
// each run by its measured length. With runs of 300 and 100, 85 percent falls in the second, which
// spans 75 to 100, so d = 10 / 25 = 0.4; with a destination at 50 on an edge walked in its own
// direction, the position is 20.
void CUVCover::GetPointPercentageAlongEdge(double percent, EdgeType& edge, double& position)
{
    const int k = GetNumEdges();
    std::vector<double> lengths;
    double total = 0.0;
    for (int run = 0; run < k; ++run) {
        int n = 0;
        std::unique_ptr<Point3i[]> points(GetEdgePoints(run, n));
        // A run without points still gets an entry, which keeps lengths in step with the run
        // index.
        lengths.push_back(points != nullptr && n > 1 ? GeomUtil::SumLength(points.get(), n) : 0.0);
        total += lengths.back();
    }
    edge = GetSrcEdge();
    position = 0.0;
    // With no measurable length the source edge and position 0 are returned, which also avoids
    // dividing by zero below.
    if (!(total > 0.0))
        return;
    double before = 0.0;
    for (int run = 0; run < k; ++run) {
        const double after = before + lengths[run] * 100.0 / total;
        if (percent < after) {
            const double d = (percent - before) / (after - before);
            if (run == 0) {
                // The first run ends at the destination if it is the only one, otherwise at the
                // corner the walk reaches: 100 with the edge's direction, 0 against it.
                const double end = k == 1 ? GetDestPos() : (get_edge_direction_match(edge) ? 100.0 : 0.0);
                position = GetSrcPos() + (end - GetSrcPos()) * d;
            } else if (run == k - 1) {
                // The last run enters at the corner, so it starts from 0 or 100 and goes to the
                // destination position.
                const double start = get_edge_direction_match(GetDestEdge()) ? 0.0 : 100.0;
                position = start + (GetDestPos() - start) * d;
            } else {
                // A whole edge walked against its own direction runs from 100 down.
                position = get_edge_direction_match(edge) ? d * 100.0 : 100.0 - d * 100.0;
            }
            return;
        }
        edge = GetNextEdge(edge);
        before = after;
    }
}

// Joins the points of all runs into one polyline and measures the percentage along that, giving a
// point in space instead of an edge and position. Without any points it returns the origin, which
// callers cannot tell from a real point there.
Point3i CUVCover::GetPointPercentageAlongEdge(double percent)
{
    std::vector<Point3i> joined;
    const int k = GetNumEdges();
    for (int run = 0; run < k; ++run) {
        int n = 0;
        std::unique_ptr<Point3i[]> points(GetEdgePoints(run, n));
        if (points != nullptr)
            joined.insert(joined.end(), points.get(), points.get() + n);
    }
    if (joined.empty())
        return Point3i(0, 0, 0);
    const int n = static_cast<int>(joined.size());
    return GeomUtil::PointOnPolyLine(joined.data(), n, GeomUtil::SumLength(joined.data(), n) * percent / 100.0);
}

// True only when p lies closer to the edge than the tolerance; a distance equal to it fails. Use
// fraction only on a true return, because the search receives it before the distance is tested.
bool CUVCover::GetEdgePointDistanceFraction(Point3i p, EdgeType edge, double tolerance, double& fraction)
{
    if (m_sail == nullptr)
        return false;
    int n = 0;
    // The measure owns its edges.
    Point3i* points = m_sail->GetMeasure().GetEdgePoints(edge, n);
    Point3i nearest;
    if (points == nullptr || !GeomUtil::FindClosestPointOnPolyLineFraction(points, n, p, fraction, nearest))
        return false;
    return Point3d(p - nearest).norm() < tolerance;
}

// Grows the list with material 0 up to the panel count but never shrinks it, so materials survive
// a temporary drop in panels. An index outside the list gives 0.
int CUVCover::GetMaterial(int i)
{
    const size_t panels = static_cast<size_t>(std::max(GetPanelCount(), 0));
    if (m_materials.size() < panels)
        m_materials.resize(panels, 0);
    return i >= 0 && i < static_cast<int>(m_materials.size()) ? m_materials[i] : 0;
}

void CUVCover::SetMaterial(int material, int i)
{
    // Called only for its side effect of growing the list, so that a new panel's index is accepted
    // below.
    GetMaterial(i);
    if (i >= 0 && i < static_cast<int>(m_materials.size()))
        m_materials[i] = material;
}

// Fits the list to the panels first, so unlike the materials, entries beyond the current count are
// lost even on a read. An index out of range gives 1.
int CUVCover::GetAlignment(int i)
{
    CheckAlignmentCount();
    return i >= 0 && i < static_cast<int>(m_alignments.size()) ? m_alignments[i] : 1;
}

// An index outside the current panels is ignored. Setting the last panel's value also decides what
// panels added later start with.
void CUVCover::SetAlignment(int alignment, int i)
{
    CheckAlignmentCount();
    if (i >= 0 && i < static_cast<int>(m_alignments.size()))
        m_alignments[i] = alignment;
}
