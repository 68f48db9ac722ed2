// The sun cover's strip along the sail's edges: its runs of sail-edge points, the
// reference edges its cuts are placed and ordered along, and the per-panel alignments.
#include "patches/CUVCover.h"

#include "cutting/panels/UVPanel2d.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include <algorithm>
#include <memory>

namespace {

using EdgeType = EdgeEnum::EdgeType;

// A resampled run keeps a point per 0.1 m of its length, and at least three.
constexpr double kRunSpacing = 10000.0;
// Lower bound for short runs: a length of 5000 gives 5000 / 10000 + 1 = 1.5, cut to 1, and is
// raised to 3.
constexpr int kRunMinimumPoints = 3;

} // namespace

// The cover owns the plies in m_panels through raw pointers, so they are released here and before
// each rebuild.
CUVCover::~CUVCover() { DeletePanels(); }

void CUVCover::DeletePanels()
{
    for (UVPanel2d* panel : m_panels)
        delete panel;
    m_panels.clear();
}

// Returns an array the caller must free, or null with count at 0 when there is no sail.
Point3i* CUVCover::GetEdgePoints(EdgeType edge, double from, double to, int& count)
{
    count = 0;
    if (m_sail == nullptr)
        return nullptr;
    return m_sail->GetMeasure().GetEdgePoints(edge, from, to, count);
}

// SelectRun turns the walk between the two positions and a run index into one edge and its range a
// to b, which are then read from the sail. With resample set, the points are replaced by evenly
// counted ones: a length of 95000 gives 9.5 + 1 = 10.5, so 10 points. The caller owns the array in
// either case.
Point3i* CUVCover::GetEdgePoints(EdgeType from, double fromPos, EdgeType to, double toPos, int run, int& count,
                                 bool resample)
{
    EdgeType edge = from;
    double a = 0.0;
    double b = 0.0;
    SelectRun(from, fromPos, to, toPos, run, edge, a, b);
    Point3i* points = GetEdgePoints(edge, a, b, count);
    if (!resample || points == nullptr || count < 1)
        return points;
    // Takes over the first array so that it is freed once the resampled one has been made.
    std::unique_ptr<Point3i[]> raw(points);
    int m = std::max(kRunMinimumPoints, static_cast<int>(GeomUtil::SumLength(raw.get(), count) / kRunSpacing + 1.0));
    Point3i* resampled = GeomUtil::Interpolate(raw.get(), count, m, 1.0);
    count = resampled != nullptr ? m : 0;
    return resampled;
}

// Takes the ends of the walk from the outline and keeps the sail's own points, without resampling.
Point3i* CUVCover::GetEdgePoints(int run, int& count)
{
    return GetEdgePoints(static_cast<EdgeType>(m_outline.GetSrcEdge()), m_outline.GetSrcPos(),
                         static_cast<EdgeType>(m_outline.GetDestEdge()), m_outline.GetDestPos(), run, count, false);
}

// Chooses the edges that cuts are measured along, by the number of runs: the only run, the longer
// of two, the whole edges between the ends when the walk starts and ends on the same edge, or else
// the longest run. Runs without points are passed over, so the list may end up empty.
void CUVCover::BuildReferenceEdges()
{
    m_referenceEdges.clear();
    const int k = GetNumEdges();
    // Fills out only on success; a false return leaves it as it was.
    auto run = [this](int index, ReferenceEdge& out) {
        int n = 0;
        double from = 0.0;
        double to = 0.0;
        EdgeType edge = EdgeEnum::Foot;
        std::unique_ptr<Point3i[]> points(GetEdgePointsData(index, n, edge, from, to));
        if (points == nullptr || n < 1)
            return false;
        out.edge = edge;
        out.points.assign(points.get(), points.get() + n);
        // Lengths are cut to whole units, so runs that differ by less than one unit can compare as
        // equal.
        out.length = static_cast<int>(GeomUtil::SumLength(points.get(), n));
        return true;
    };
    const auto src = static_cast<EdgeType>(m_outline.GetSrcEdge());
    if (k == 1) {
        ReferenceEdge e;
        if (run(0, e))
            m_referenceEdges.push_back(std::move(e));
    } else if (k == 2) {
        ReferenceEdge first;
        ReferenceEdge second;
        const bool hasFirst = run(0, first);
        const bool hasSecond = run(1, second);
        // Equal lengths choose the second run.
        if (hasFirst && (!hasSecond || second.length < first.length))
            m_referenceEdges.push_back(std::move(first));
        else if (hasSecond)
            m_referenceEdges.push_back(std::move(second));
    } else if (src == m_outline.GetDestEdge()) {
        // Round the sail: the whole edges between the ends. A gaff topsail's head is
        // the edge its cover runs along, its foot the one left out.
        const bool topsail = m_sail != nullptr && m_sail->GetSailType() == CBasicSail::GaffTopsail;
        const EdgeType skipped = topsail ? EdgeEnum::Foot : EdgeEnum::Head;
        // Runs 0 and k - 1 are the partial stretches on the shared source and destination edge, so
        // they are left out; k = 5 looks at runs 1, 2 and 3.
        for (int i = 1; i <= k - 2; ++i) {
            ReferenceEdge e;
            if (run(i, e) && e.edge != skipped)
                m_referenceEdges.push_back(std::move(e));
        }
    } else {
        ReferenceEdge best;
        bool found = false;
        for (int i = 0; i < k; ++i) {
            ReferenceEdge e;
            // The strict comparison keeps the earlier run when two are equally long.
            if (run(i, e) && e.length > best.length) {
                best = std::move(e);
                found = true;
            }
        }
        if (found)
            m_referenceEdges.push_back(std::move(best));
    }
    m_referenceEdgesStale = false;
}

// Rebuilds only when marked stale, so code that changes the runs must set m_referenceEdgesStale or
// the old edges stay in use.
std::vector<CUVCover::ReferenceEdge>& CUVCover::GetReferenceEdges()
{
    if (m_referenceEdgesStale)
        BuildReferenceEdges();
    return m_referenceEdges;
}

// The first of equally long edges wins, and Midline stands for an empty list.
EdgeType CUVCover::GetLongestEdge()
{
    const std::vector<ReferenceEdge>& edges = GetReferenceEdges();
    const ReferenceEdge* longest = nullptr;
    for (const ReferenceEdge& e : edges)
        if (longest == nullptr || e.length > longest->length)
            longest = &e;
    return longest != nullptr ? static_cast<EdgeType>(longest->edge) : EdgeEnum::Midline;
}

// Fits the list to the panel count: new panels take the last panel's alignment, or 1 if the list
// was empty, and surplus entries are dropped. With 1, 2 and five panels it becomes 1, 2, 2, 2, 2.
void CUVCover::CheckAlignmentCount()
{
    const size_t panels = static_cast<size_t>(std::max(GetPanelCount(), 0));
    if (m_alignments.size() == panels)
        return;
    const int last = m_alignments.empty() ? 1 : m_alignments.back();
    m_alignments.resize(panels, last);
}

// Maps a cut to its place from 0 to 1 along the joined reference edges. With lengths 300 and 100,
// a cut at 25 on the second gives (100 * 0.25 + 300) / 400 = 0.8125, or 0.9375 if that edge is
// walked against its direction. The result is -1 when the cut's edge is not in the list or the
// total length is zero.
double CUVCover::GetEdgeParamFromCut(CutLine& cut)
{
    const std::vector<ReferenceEdge>& edges = GetReferenceEdges();
    double total = 0.0;
    for (const ReferenceEdge& e : edges)
        total += e.length;
    double before = 0.0;
    for (const ReferenceEdge& e : edges) {
        if (e.edge == cut.edge) {
            if (!(total > 0.0))
                return -1.0;
            const double fraction = cut.edgePos / 100.0;
            const double along = get_edge_direction_match(static_cast<EdgeType>(e.edge)) ? fraction : 1.0 - fraction;
            return (e.length * along + before) / total;
        }
        before += e.length;
    }
    return -1.0;
}

void CUVCover::SortCuts()
{
    // Keys are stored before sorting so the comparison stays cheap. Cuts without a place have key
    // -1 and come first, and the stable sort keeps equal keys in their earlier order.
    for (CutLine& cut : m_cuts)
        cut.sortKey = GetEdgeParamFromCut(cut);
    std::stable_sort(m_cuts.begin(), m_cuts.end(),
                     [](const CutLine& a, const CutLine& b) { return a.sortKey < b.sortKey; });
}
