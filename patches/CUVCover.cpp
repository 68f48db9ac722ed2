// The sun cover's record.
#include "patches/CUVCover.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The outline is sampled at least this often (model units) before it meets the surface.
constexpr int kOutlineSpacing = 10000;
// A seam end this close to the strip's sail edge (model units, 5 mm) starts a cut there.
constexpr double kSeamEndTolerance = 500.0;
// A cut this close (percent) at both ends to one held is the same cut.
constexpr double kSameCut = 0.1;

using EdgeType = EdgeEnum::EdgeType;

// Guards the tables in GetNextEdge, which have entries for these four edges only.
bool IsBoundaryEdge(EdgeType edge)
{
    return edge == EdgeEnum::Foot || edge == EdgeEnum::Luff || edge == EdgeEnum::Leech || edge == EdgeEnum::Head;
}

// The position on the edge walked onto at the corner left: the corner's place on it.
double CornerPositionLeaving(EdgeType edge)
{
    // The edge being left decides this alone, whichever way the strip walks: the foot meets both
    // the luff and the leech at their 0, the luff meets foot and head at 0, and the leech and head
    // meet their neighbours at 100. That is why the next and the previous edge share this
    // function.
    return edge == EdgeEnum::Foot || edge == EdgeEnum::Luff ? 0.0 : 100.0;
}

} // namespace

// A new stored field goes at the end of the record, with this number raised and a schema test of
// its own in Serialize, so that older records still load.
IMPLEMENT_SERIAL(CUVCover, CObject, VERSIONABLE_SCHEMA | 10)

namespace {

// 1 is the side GetIsCoverOutputFlipped reports as flipped; without settings the side is 0.
int DefaultCoverSide()
{
    const GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr && settings->GetFlipped() ? 1 : 0;
}

} // namespace

CUVCover::CUVCover() : m_coverSide(DefaultCoverSide()) {}

// The members start undeveloped and with stale reference edges, so only the outline and the sail's
// view need marking. The walking direction stays anticlockwise until GenerateParallel or
// SetClockwise changes it.
CUVCover::CUVCover(EdgeType source, EdgeType destination, CBasicSail* sail, double sourcePosition,
                   double destinationPosition, bool isSpline, double seamAllowance)
    : m_sail(sail),
      m_outline(source, destination, sail, sourcePosition, destinationPosition, isSpline),
      m_seamAllowance(seamAllowance),
      m_coverSide(DefaultCoverSide())
{
    m_outline.SetDirty();
    if (m_sail != nullptr)
        m_sail->SetViewDirty(true);
}

// The new sail is stored before SetDirty, which marks the view of the sail held at that moment.
// The cuts are kept.
void CUVCover::SetData(EdgeType source, EdgeType destination, CBasicSail* sail, double sourcePosition,
                       double destinationPosition, bool isSpline, double seamAllowance)
{
    m_sail = sail;
    m_outline.SetSailData(sail);
    m_outline.SetData(source, destination, sourcePosition, destinationPosition, isSpline);
    m_seamAllowance = seamAllowance;
    SetDirty();
}

void CUVCover::SetSailData(CBasicSail* sail)
{
    m_sail = sail;
    m_outline.SetSailData(sail);
    SetDirty();
}

bool CUVCover::GenerateParallel(int width0, int width1, EdgeType edge, bool byFinishedLengths)
{
    // A line that missed the sail left the outline as it was: so is the cover.
    if (!m_outline.GenerateParallel(width0, width1, edge, byFinishedLengths))
        return false;
    // Any other edge leaves the walking direction as it was.
    if (edge == EdgeEnum::Foot || edge == EdgeEnum::Leech)
        m_clockwise = false;
    else if (edge == EdgeEnum::Luff || edge == EdgeEnum::Head)
        m_clockwise = true;
    SetDirty();
    return true;
}

// This and the two edits below pair the outline's change with SetDirty, as the cover's own flags
// are kept apart from the outline's. An edit made through GetOutline() needs the same call after
// it.
void CUVCover::UpdatePoint(int index, Point2d p)
{
    m_outline.UpdatePoint(index, p);
    SetDirty();
}

int CUVCover::AddPoint(Point2d p)
{
    const int index = m_outline.AddPoint(p);
    SetDirty();
    return index;
}

void CUVCover::DeletePoint(int index)
{
    m_outline.DeletePoint(index);
    SetDirty();
}

// Values are stored field by field and not cut by cut: all position pairs, then all edges, then
// all outline edges. Reading must follow the same order, and the schema tests skip what older
// records lack.
void CUVCover::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CUVCover));
    if (ar.IsStoring()) {
        m_outline.Serialize(ar);
        ar << m_seamAllowance << static_cast<int>(m_cuts.size());
        for (const CutLine& c : m_cuts)
            ar << c.edgePos << c.outlinePos;
        for (const CutLine& c : m_cuts)
            ar << c.edge;
        for (const CutLine& c : m_cuts)
            ar << c.outlineEdge;
        // The count is stored because a ply cover's panels do not follow from its cuts. Materials
        // and alignments both use this one count.
        const int panels = GetPanelCount();
        ar << panels;
        for (int i = 0; i < panels; ++i)
            ar << GetMaterial(i);
        ar << m_clockwise << m_luffExcess << m_leechExcess << m_footExcess << m_plyCover;
        for (int i = 0; i < panels; ++i)
            ar << GetAlignment(i);
        ar << m_coverSide << m_headExcess << m_outlineExcess;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    m_outline.Serialize(ar);
    ar >> m_seamAllowance;
    int cuts = 0;
    ar >> cuts;
    if (cuts > 0) {
        // Two doubles and an edge each, at the least.
        platform::CheckStoredCount(ar, cuts, 2 * sizeof(double) + sizeof(int));
        m_cuts.resize(static_cast<size_t>(cuts));
        for (CutLine& c : m_cuts)
            ar >> c.edgePos >> c.outlinePos;
        for (CutLine& c : m_cuts)
            ar >> c.edge;
        // Older records leave each cut at its default outline edge, 5.
        if (schema > 7)
            for (CutLine& c : m_cuts)
                ar >> c.outlineEdge;
    }
    // Up to schema 4 the count follows from the cuts: 3 cuts make 4 panels.
    int panels = static_cast<int>(m_cuts.size()) + 1;
    if (schema > 4)
        ar >> panels;
    // A count of 0 or less holds no entries.
    panels = std::max(panels, 0);
    platform::CheckStoredCount(ar, panels, sizeof(int));
    m_materials.assign(static_cast<size_t>(panels), 0);
    for (int& m : m_materials)
        ar >> m;
    ar >> m_clockwise;
    if (schema > 1)
        ar >> m_luffExcess >> m_leechExcess >> m_footExcess;
    if (schema > 3)
        ar >> m_plyCover;
    if (schema > 6) {
        m_alignments.assign(static_cast<size_t>(panels), 1);
        for (int& a : m_alignments)
            ar >> a;
    }
    // Older records keep the side the constructor took from the flip setting.
    if (schema > 8)
        ar >> m_coverSide;
    if (schema > 9)
        ar >> m_headExcess >> m_outlineExcess;
    m_developed = false;
    // Set last, because m_plyCover is read after the panel count. GetPanelCount answers from this
    // value for a ply cover.
    m_plyPanelCount = m_plyCover ? panels : 0;
}

void CUVCover::SetSailShapeChanged()
{
    m_developed = false;
    m_referenceEdgesStale = true;
    // The search walks again from where the cover starts on the sail.
    m_walkEdge = m_outline.GetSrcEdge();
    m_walkRun = 0;
    m_upperLimit = 0.0;
    m_lowerLimit = 0.0;
    m_lastTrialWidth = 0.0;
}

// The flat samples are placed in the sail's x-z plane and the surface then sets each point's
// offset. Coordinates are truncated to whole units. Without points or a sail, count is 0 and the
// result null.
Point3i* CUVCover::GetOutlinePoints3d(double from, double to, int& count)
{
    std::unique_ptr<Point2d[]> flat(m_outline.GetPolylineByPercentage(from, to, count, kOutlineSpacing));
    if (flat == nullptr || count < 1 || m_sail == nullptr) {
        count = 0;
        return nullptr;
    }
    SailSurface& surface = m_sail->GetSurface(0.0);
    auto* points = new Point3i[count];
    for (int i = 0; i < count; ++i) {
        points[i] = Point3i(static_cast<int>(flat[i].x), 0, static_cast<int>(flat[i].y));
        surface.GetOffset(points[i]);
    }
    return points;
}

// Only marks what is out of date and rebuilds nothing; the reference edges are built again when
// next asked for.
void CUVCover::SetDirty()
{
    m_developed = false;
    m_referenceEdgesStale = true;
    m_outline.SetDirty();
    if (m_sail != nullptr)
        m_sail->SetViewDirty(true);
}

// Clockwise, the luff and head are walked from 0 to 100 and the foot and leech from 100 to 0;
// anticlockwise it is the reverse.
bool CUVCover::get_edge_direction_match(EdgeType edge) const
{
    if (m_clockwise)
        return edge == EdgeEnum::Luff || edge == EdgeEnum::Head;
    return edge == EdgeEnum::Foot || edge == EdgeEnum::Leech;
}

EdgeType CUVCover::GetNextEdge(EdgeType edge) const
{
    if (!IsBoundaryEdge(edge))
        return edge;
    // Indexed by the enum's value, so both tables depend on the order Foot, Luff, Leech, Head from
    // 0.
    static constexpr EdgeType kClockwise[] = {EdgeEnum::Luff, EdgeEnum::Head, EdgeEnum::Foot, EdgeEnum::Leech};
    static constexpr EdgeType kAnticlockwise[] = {EdgeEnum::Leech, EdgeEnum::Foot, EdgeEnum::Head, EdgeEnum::Luff};
    return m_clockwise ? kClockwise[edge] : kAnticlockwise[edge];
}

// Walks forward round the ring until the next edge is the one given. Clockwise from the foot it
// passes luff and head and stops at the leech. The loop ends because the four edges form a single
// ring.
EdgeType CUVCover::GetPrevEdge(EdgeType edge) const
{
    if (!IsBoundaryEdge(edge))
        return edge;
    EdgeType previous = edge;
    while (GetNextEdge(previous) != edge)
        previous = GetNextEdge(previous);
    return previous;
}

void CUVCover::GetNextEdgePos(EdgeType& edge, double& position) const
{
    // Set before edge is replaced, since the position depends on the edge being left.
    position = CornerPositionLeaving(edge);
    edge = GetNextEdge(edge);
}

void CUVCover::GetPrevEdgePos(EdgeType& edge, double& position) const
{
    position = CornerPositionLeaving(edge);
    edge = GetPrevEdge(edge);
}

// Keeps runs of no length out of the strip. Clockwise, a start at luff 100 becomes head 0, and an
// end at head 0 becomes luff 100.
void CUVCover::CorrectCorners(EdgeType& from, double& fromPos, EdgeType& to, double& toPos) const
{
    const bool fromWith = get_edge_direction_match(from);
    if ((fromWith && fromPos >= 100.0) || (!fromWith && fromPos <= 0.0))
        GetNextEdgePos(from, fromPos);
    const bool toWith = get_edge_direction_match(to);
    if ((toWith && toPos <= 0.0) || (!toWith && toPos >= 100.0))
        GetPrevEdgePos(to, toPos);
}

// The ends are corrected on copies, so the caller's values stay as they are. Clockwise, luff 40 to
// luff 60 is 1 run, luff 60 to luff 40 is 5, and luff to leech is 3 with the head between.
int CUVCover::GetNumEdges(EdgeType from, double fromPos, EdgeType to, double toPos) const
{
    if (from == to && fromPos == toPos)
        return 0;
    CorrectCorners(from, fromPos, to, toPos);
    if (from == to) {
        const bool with = get_edge_direction_match(from);
        const bool forward = (with && fromPos < toPos) || (!with && fromPos >= toPos);
        // Otherwise the strip goes once round the sail and back onto its first edge.
        return forward ? 1 : 5;
    }
    int between = 0;
    // The limit of 4 ends the loop when to is not an edge of the ring and would never be met.
    for (EdgeType e = GetNextEdge(from); e != to && between < 4; e = GetNextEdge(e))
        ++between;
    return 2 + between;
}

int CUVCover::GetNumEdges() const
{
    return GetNumEdges(static_cast<EdgeType>(m_outline.GetSrcEdge()), m_outline.GetSrcPos(),
                       static_cast<EdgeType>(m_outline.GetDestEdge()), m_outline.GetDestPos());
}

void CUVCover::SelectRun(EdgeType first, double firstPos, EdgeType last, double lastPos, int run, EdgeType& edge,
                         double& from, double& to) const
{
    const int k = GetNumEdges(first, firstPos, last, lastPos);
    // GetNumEdges corrected only its own copies; without this, run 0 could begin on an edge the
    // count left out.
    CorrectCorners(first, firstPos, last, lastPos);
    // Where a walk along a whole edge begins; it ends at 100 less this. Clockwise from luff 60 to
    // leech 30, the runs are luff 60 to 100, head 0 to 100 and leech 100 to 30.
    const auto start = [this](EdgeType e) { return get_edge_direction_match(e) ? 0.0 : 100.0; };
    if (k == 1) {
        edge = first;
        from = firstPos;
        to = lastPos;
    } else if (run == 0) {
        edge = first;
        from = firstPos;
        to = 100.0 - start(first);
    } else if (run == k - 1) {
        edge = last;
        from = start(last);
        to = lastPos;
    } else {
        edge = first;
        for (int i = 0; i < run; ++i)
            edge = GetNextEdge(edge);
        from = start(edge);
        to = 100.0 - from;
    }
}

// The edge and positions are filled in even when no points come back.
Point3i* CUVCover::GetEdgePointsData(int run, int& count, EdgeType& edge, double& from, double& to)
{
    count = 0;
    SelectRun(static_cast<EdgeType>(m_outline.GetSrcEdge()), m_outline.GetSrcPos(),
              static_cast<EdgeType>(m_outline.GetDestEdge()), m_outline.GetDestPos(), run, edge, from, to);
    return GetEdgePoints(edge, from, to, count);
}

bool CUVCover::GetEdgePointDistanceFraction(Point3i p, int run, double tolerance, double& position, EdgeType& edge)
{
    int n = 0;
    double from = 0.0;
    double to = 0.0;
    std::unique_ptr<Point3i[]> points(GetEdgePointsData(run, n, edge, from, to));
    double fraction = 0.0;
    Point3i nearest;
    if (points == nullptr || !GeomUtil::FindClosestPointOnPolyLineFraction(points.get(), n, p, fraction, nearest))
        return false;
    if (!(Point3d(p - nearest).norm() < tolerance))
        return false;
    // Also holds for runs walked downwards: halfway along a run from 100 to 30 is position 65.
    position = from + (to - from) * fraction;
    return true;
}

// Looks for the crossing in the flat x-z plane of the outline, then for the sail edge under one of
// the seam's ends, and only then adds the cut. The first crossing met from the seam's start is
// used.
void CUVCover::InsertCutBasedOnIntersection(Point3i* points, int count)
{
    if (points == nullptr || count < 2)
        return;
    int n = 0;
    std::unique_ptr<Point2d[]> outline(m_outline.GetPolyline(n));
    if (outline == nullptr || n < 2)
        return;
    bool crossed = false;
    Point2d crossing;
    for (int i = 0; i + 1 < count && !crossed; ++i) {
        const Point2d a(points[i].x, points[i].z);
        const Point2d b(points[i + 1].x, points[i + 1].z);
        for (int j = 0; j + 1 < n && !crossed; ++j)
            crossed = GeomUtil::LineLineIntersect(a, b, outline[j], outline[j + 1], crossing) != 0;
    }
    double f = 0.0;
    // A crossing at the very start of the outline, where f is 0, makes no cut.
    if (!crossed || !GeomUtil::FindClosestPointOnPolyLineFraction(outline.get(), n, crossing, f) || !(f > 0.0))
        return;
    const int runs = GetNumEdges();
    bool onEdge = false;
    double position = 0.0;
    EdgeType edge = EdgeEnum::Foot;
    // Runs are tried in walking order, the seam's first point before its last. The search stops at
    // the first match, so edge and position belong to the same run.
    for (int j = 0; j < runs && !onEdge; ++j)
        onEdge = GetEdgePointDistanceFraction(points[0], j, kSeamEndTolerance, position, edge) ||
                 GetEdgePointDistanceFraction(points[count - 1], j, kSeamEndTolerance, position, edge);
    if (!onEdge)
        return;
    const double outlinePos = f * 100.0;
    // Both ends have to agree: a cut at 25 and 60 percent already covers one at 25.05 and 60.05,
    // but not one at 25 and 70.
    for (const CutLine& cut : m_cuts)
        if (std::fabs(cut.outlinePos - outlinePos) <= kSameCut && std::fabs(cut.edgePos - position) <= kSameCut)
            return;
    // Appended at the end whatever its place along the strip; SortCuts puts the list in order.
    // Outside a ply cover, each cut added raises the panel count by one.
    m_cuts.push_back(CutLine{position, outlinePos, edge, 5});
    SetDirty();
}
