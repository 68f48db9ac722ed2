// The sun cover's panels between its sorted cuts: each laid between the cover's
// inner outline and its runs along the sail's edges, told which of its edges lie on
// the luff, leech, foot, head and outline, developed on the sail and given its cut
// lines, seams and excess.
#include "patches/CUVCover.h"

#include "cutting/panels/UVPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

using EdgeType = EdgeEnum::EdgeType;

// The cover numbers its inner outline after the sail's edges.
constexpr int kCoverPanelsOutlineEdge = 5;
// A first panel's outline start this close (1 mm) to its run's start is snapped to it.
constexpr double kSnapToRun = 100.0;
// A last panel's outline is turned round when its end misses the run's by more.
constexpr double kSameEnd = 1.0;

// A run of 3D points held for one builder and freed with it.
struct Run {
    std::unique_ptr<Point3i[]> points;
    int count = 0;

    // First, Last, Middle and Chord index the array without a test, so a run must pass this before
    // they are used.
    bool Ok() const { return points != nullptr && count > 0; }
    Point3i* Data() { return points.get(); }
    Point3i First() const { return points[0]; }
    Point3i Last() const { return points[count - 1]; }
    // Two points give index 1, which is the last point; five give index 2.
    Point3i Middle() const { return points[count / 2]; }
    // Turns the points round in place, so First and Last change places for later calls too.
    Run& Reversed()
    {
        GeomUtil::Reverse(points.get(), count);
        return *this;
    }
    // The straight distance between the ends, not the length along the run.
    double Chord() const { return Point3d(Last() - First()).norm(); }
};

// An initializer list cannot hold move-only runs by value, so it takes their addresses.
bool AllOk(std::initializer_list<const Run*> runs)
{
    for (const Run* r : runs)
        if (!r->Ok())
            return false;
    return true;
}

bool IsLuffAndLeech(int a, int b)
{
    return (a == EdgeEnum::Luff && b == EdgeEnum::Leech) || (a == EdgeEnum::Leech && b == EdgeEnum::Luff);
}

} // namespace

// ---- Which panel edges lie on the sail's edges.

void CUVCover::set_panel_sail_edge(UVPanel2d* panel, int edge, int number)
{
    // In the builders below, 0 goes with the bottom run, 1 with the left, 3 with the right, and 4
    // with a run added behind the left or right one. An edge outside the five cases is passed
    // over.
    switch (edge) {
    case EdgeEnum::Foot:
        panel->SetFootEdge(number);
        break;
    case EdgeEnum::Luff:
        panel->SetLuffEdge(number);
        break;
    case EdgeEnum::Leech:
        panel->SetLeechEdge(number);
        break;
    case EdgeEnum::Head:
        panel->SetHeadEdge(number);
        break;
    case kCoverPanelsOutlineEdge:
        panel->SetOutlineEdge(number);
        break;
    default:
        break;
    }
}

void CUVCover::SetPanelEdgeSettings(UVPanel2d* panel, EdgeType edge)
{
    // These flags tell which sail edges a panel touches, apart from the numbers given by
    // set_panel_sail_edge. They are switched on here and not off, and the inner outline has none.
    switch (edge) {
    case EdgeEnum::Foot:
        panel->SetFoot(true);
        break;
    case EdgeEnum::Luff:
        panel->SetLuff(true);
        break;
    case EdgeEnum::Leech:
        panel->SetLeech(true);
        break;
    case EdgeEnum::Head:
        panel->SetHead(true);
        break;
    default:
        break;
    }
}

void CUVCover::SetPanelEdgeSettings(UVPanel2d* panel, EdgeType from, double fromPos, EdgeType to, double toPos)
{
    // Two equal ends span no edge, as with a radial panel, so no flag is set.
    if (from == to && fromPos == toPos)
        return;
    // A panel that stays on one edge touches that edge only; the walk round the
    // whole sail is for a panel that leaves its edge and comes back to it.
    const bool oneRun = GetNumEdges(from, fromPos, to, toPos) == 1;
    // The run count above is taken from the ends as they were given. The parameters are copies, so
    // a corrected corner does not reach the caller.
    CorrectCorners(from, fromPos, to, toPos);
    SetPanelEdgeSettings(panel, from);
    if (oneRun && from == to)
        return;
    // The walk stops before the last edge, which is flagged after it. When both ends are on one
    // edge the test against from ends it after a full round, with the other edges flagged.
    for (EdgeType e = GetNextEdge(from); e != to && e != from; e = GetNextEdge(e))
        SetPanelEdgeSettings(panel, e);
    SetPanelEdgeSettings(panel, to);
}

// ---- The builders.

UVPanel2d* CUVCover::build_only_panel()
{
    // The uncut cover is closed by the inner outline on one side and, on the other, by the runs
    // along the sail from the outline's source to its destination. Their number decides which
    // sides of the panel they fill.
    const auto S = static_cast<EdgeType>(m_outline.GetSrcEdge());
    const auto D = static_cast<EdgeType>(m_outline.GetDestEdge());
    const double sPos = m_outline.GetSrcPos();
    const double dPos = m_outline.GetDestPos();
    const int k = GetNumEdges(S, sPos, D, dPos);
    // The array below holds five runs, so the upper limit must not be raised alone.
    if (k < 1 || k > 5)
        return nullptr;
    Run R[5];
    for (int i = 0; i < k; ++i) {
        R[i].points.reset(GetEdgePoints(S, sPos, D, dPos, i, R[i].count, true));
        if (!R[i].Ok())
            return nullptr;
    }
    Run O;
    O.points.reset(GetOutlinePoints3d(0.0, 100.0, O.count));
    if (!O.Ok())
        return nullptr;

    auto panel = std::make_unique<UVPanel2d>();
    switch (k) {
    case 1:
    case 2:
        // The outline and the sail runs both go from source to destination, so the left and right
        // sides start and finish together without a reversal.
        panel->SetLeftPoints(O.Data(), O.count);
        panel->SetRightPoints(R[0].Data(), R[0].count);
        if (k == 2)
            panel->AddRightPoints(R[1].Data(), R[1].count, false);
        panel->SetTransformData(O.First(), O.Last(), R[0].Middle());
        set_panel_sail_edge(panel.get(), S, 3);
        if (k == 2)
            set_panel_sail_edge(panel.get(), D, 4);
        break;
    case 3:
        // This run comes down from the source to the first corner. Reversed, it climbs to the
        // source, where the outline takes over and leads to the destination, the point at which
        // the right side also ends.
        R[0].Reversed();
        panel->SetLeftPoints(R[0].Data(), R[0].count);
        panel->AddLeftPoints(O.Data(), O.count);
        panel->SetRightPoints(R[2].Data(), R[2].count);
        panel->SetBottomPoints(R[1].Data(), R[1].count);
        panel->SetTransformData(R[0].First(), R[0].Last(), R[1].Middle());
        // Edge numbers are given just for a cover between luff and leech, where the bottom run is
        // labelled as the foot.
        if (IsLuffAndLeech(S, D)) {
            set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 4);
            set_panel_sail_edge(panel.get(), EdgeEnum::Foot, 0);
            set_panel_sail_edge(panel.get(), S, 1);
            set_panel_sail_edge(panel.get(), D, 3);
        }
        break;
    case 4:
        // As with three runs, the left side climbs to the outline's source; here two runs make up
        // the bottom.
        R[0].Reversed();
        panel->SetLeftPoints(R[0].Data(), R[0].count);
        panel->AddLeftPoints(O.Data(), O.count);
        panel->SetRightPoints(R[3].Data(), R[3].count);
        // Each bottom goes in front of the one before: the foot runs R1 then R2.
        panel->SetBottomPoints(R[2].Data(), R[2].count);
        panel->SetBottomPoints(R[1].Data(), R[1].count);
        panel->SetTransformData(R[0].First(), R[0].Last(), R[1].Middle());
        break;
    default:
        // The shorter of the second and fourth runs, measured straight, settles the shape. With
        // chords of 3000 and 5000 the first run goes into the left side; the other way round it
        // joins the bottom and the outline starts the left side.
        if (R[1].Chord() <= R[3].Chord()) {
            R[0].Reversed();
            panel->SetLeftPoints(R[0].Data(), R[0].count);
            panel->AddLeftPoints(O.Data(), O.count);
            // The outline ends at the destination, so the last run is turned to lead from there
            // back to the top of the right side.
            R[4].Reversed();
            panel->AddLeftPoints(R[4].Data(), R[4].count);
            panel->SetRightPoints(R[3].Data(), R[3].count);
            panel->SetBottomPoints(R[2].Data(), R[2].count);
            panel->SetBottomPoints(R[1].Data(), R[1].count);
            panel->SetTransformData(R[0].First(), R[0].Last(), R[3].Middle());
        } else {
            panel->SetLeftPoints(O.Data(), O.count);
            R[4].Reversed();
            panel->AddLeftPoints(R[4].Data(), R[4].count);
            panel->SetRightPoints(R[3].Data(), R[3].count);
            // Bottoms are put in front of one another, so handing over the third, second and first
            // runs gives them in their natural order from the source.
            panel->SetBottomPoints(R[2].Data(), R[2].count);
            panel->SetBottomPoints(R[1].Data(), R[1].count);
            panel->SetBottomPoints(R[0].Data(), R[0].count);
            panel->SetTransformData(O.First(), O.Last(), R[3].Middle());
        }
        break;
    }
    SetPanelEdgeSettings(panel.get(), S, sPos, D, dPos);
    return panel.release();
}

UVPanel2d* CUVCover::build_first_panel()
{
    if (m_cuts.empty())
        return nullptr;
    // The front cut is the lowest one only once the cuts are sorted; BuildPanels does that before
    // it builds.
    const CutLine C = m_cuts.front();
    const auto S = static_cast<EdgeType>(m_outline.GetSrcEdge());
    const double sPos = m_outline.GetSrcPos();
    const auto cEdge = static_cast<EdgeType>(C.edge);
    const int k = GetNumEdges(S, sPos, cEdge, C.edgePos);
    if (k < 1 || k > 3)
        return nullptr;
    // A cut from luff to leech leaves the inner outline out of this panel. The runs then start
    // from the cut's own far end instead of the outline's source.
    const bool crossing = k == 3 && IsLuffAndLeech(C.outlineEdge, C.edge);
    Run R[3];
    for (int i = 0; i < k; ++i) {
        if (crossing)
            R[i].points.reset(GetEdgePoints(static_cast<EdgeType>(C.outlineEdge), C.outlinePos, cEdge, C.edgePos, i,
                                            R[i].count, true));
        else
            R[i].points.reset(GetEdgePoints(S, sPos, cEdge, C.edgePos, i, R[i].count, true));
        if (!R[i].Ok())
            return nullptr;
    }
    Run O;
    if (!crossing) {
        // The cut's position on the outline is a percentage, so a cut at 30 takes the first 30
        // percent of it.
        O.points.reset(GetOutlinePoints3d(0.0, C.outlinePos, O.count));
        if (!O.Ok())
            return nullptr;
    }

    auto panel = std::make_unique<UVPanel2d>();
    if (k == 1 || k == 2) {
        // The start is kept from before the snap, so SetTransformData gets the point as the
        // outline gave it.
        const Point3i outlineStart = O.First();
        if (k == 2 && Point3d(O.First() - R[0].First()).norm() < kSnapToRun)
            O.points[0] = R[0].First();
        // The outline is handed over after the snap, so that the panel's left and right sides
        // start at one point.
        panel->SetLeftPoints(O.Data(), O.count);
        panel->SetRightPoints(R[0].Data(), R[0].count);
        if (k == 2)
            panel->AddRightPoints(R[1].Data(), R[1].count, false);
        panel->SetTransformData(outlineStart, O.Last(), R[0].Middle());
        set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 1);
        set_panel_sail_edge(panel.get(), S, 3);
        if (k == 2)
            set_panel_sail_edge(panel.get(), C.edge, 4);
        panel->SetHasTopCut();
    } else if (crossing) {
        panel->SetLeftPoints(R[0].Data(), R[0].count);
        panel->AddLeftPoints(R[1].Data(), R[1].count);
        // The last run is reversed to start at the cut like the left side; the two sides then meet
        // at the corner where that run began.
        R[2].Reversed();
        panel->SetRightPoints(R[2].Data(), R[2].count);
        panel->SetTransformData(R[0].First(), R[0].Last(), R[1].Middle());
        set_panel_sail_edge(panel.get(), S, 1);
        set_panel_sail_edge(panel.get(), GetNextEdge(S), 4);
        set_panel_sail_edge(panel.get(), GetNextEdge(GetNextEdge(S)), 3);
    } else {
        // Same layout as the uncut panel with three runs, except that the outline and the right
        // side stop at the cut.
        R[0].Reversed();
        panel->SetLeftPoints(R[0].Data(), R[0].count);
        panel->AddLeftPoints(O.Data(), O.count);
        panel->SetRightPoints(R[2].Data(), R[2].count);
        panel->SetBottomPoints(R[1].Data(), R[1].count);
        panel->SetTransformData(R[0].First(), R[0].Last(), R[2].Middle());
        set_panel_sail_edge(panel.get(), S, 1);
        set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 4);
        set_panel_sail_edge(panel.get(), GetNextEdge(GetNextEdge(S)), 3);
        set_panel_sail_edge(panel.get(), GetNextEdge(S), 0);
        panel->SetHasTopCut();
    }
    SetPanelEdgeSettings(panel.get(), S, sPos, cEdge, C.edgePos);
    return panel.release();
}

UVPanel2d* CUVCover::build_middle_panel(CutLine& A, CutLine& B)
{
    const auto aEdge = static_cast<EdgeType>(A.edge);
    const auto bEdge = static_cast<EdgeType>(B.edge);
    // A cut's far end lies either on the inner outline, marked by edge 5, or on another sail edge
    // when the cut crosses the sail. The cases below are sorted by this for both cuts.
    const bool aOnOutline = A.outlineEdge == kCoverPanelsOutlineEdge;
    const bool bOnOutline = B.outlineEdge == kCoverPanelsOutlineEdge;
    // Takes points between two positions on one edge and may return an empty run, so the callers
    // check the results with AllOk.
    auto edgeRun = [this](int edge, double from, double to) {
        Run r;
        r.points.reset(GetEdgePoints(static_cast<EdgeType>(edge), from, to, r.count));
        return r;
    };
    auto outline = [this](double from, double to) {
        Run r;
        r.points.reset(GetOutlinePoints3d(from, to, r.count));
        return r;
    };

    // A ends on the outline, B crosses the sail to the cover's destination edge.
    if (aOnOutline && !bOnOutline) {
        // The panel reaches past the outline's end, so it closes only if both cuts start on one
        // edge and the second one ends on the outline's destination edge.
        if (A.edge != B.edge || B.outlineEdge != m_outline.GetDestEdge())
            return nullptr;
        // The left side follows the outline from the first cut to its end and goes on along the
        // destination edge to the second cut; the right side joins the cuts' other ends.
        Run O = outline(A.outlinePos, 100.0);
        Run far = edgeRun(B.outlineEdge, m_outline.GetDestPos(), B.outlinePos);
        Run right = edgeRun(A.edge, A.edgePos, B.edgePos);
        if (!AllOk({&O, &far, &right}))
            return nullptr;
        auto panel = std::make_unique<UVPanel2d>();
        panel->SetLeftPoints(O.Data(), O.count);
        panel->AddLeftPoints(far.Data(), far.count);
        panel->SetRightPoints(right.Data(), right.count);
        panel->SetHasTopCut();
        panel->SetTransformData(O.First(), O.Last(), right.Middle());
        set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 1);
        set_panel_sail_edge(panel.get(), B.edge, 3);
        set_panel_sail_edge(panel.get(), B.outlineEdge, 4);
        return panel.release();
    }
    // A crosses the sail from one side edge to the other and B starts on A's side
    // edge and ends on the outline: the panel runs up the far edge and round the
    // outline's start.
    for (const auto& [nearEdge, farEdge] : {std::pair{EdgeEnum::Leech, EdgeEnum::Luff}, std::pair{EdgeEnum::Luff, EdgeEnum::Leech}}) {
        // The two pairs are mirror images that need different values of A.edge, so at most one of
        // them matches.
        if (!(A.outlineEdge == farEdge && A.edge == nearEdge && bOnOutline && B.edge == nearEdge))
            continue;
        Run P = edgeRun(farEdge, m_outline.GetSrcPos(), A.outlinePos);
        Run Q = edgeRun(nearEdge, B.edgePos, A.edgePos);
        Run O = outline(0.0, B.outlinePos);
        if (!AllOk({&P, &Q, &O}))
            return nullptr;
        // Reversed, this run leads from the first cut to the outline's start, where the outline
        // carries the left side on to the second cut.
        P.Reversed();
        // The run was taken from the second cut to the first, so it is turned to climb in the same
        // direction as the left side.
        Q.Reversed();
        auto panel = std::make_unique<UVPanel2d>();
        panel->SetLeftPoints(P.Data(), P.count);
        panel->AddLeftPoints(O.Data(), O.count);
        panel->SetRightPoints(Q.Data(), Q.count);
        panel->SetHasTopCut();
        panel->SetTransformData(O.First(), O.Last(), Q.Middle());
        set_panel_sail_edge(panel.get(), farEdge, 1);
        set_panel_sail_edge(panel.get(), nearEdge, 3);
        set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 4);
        return panel.release();
    }
    // Both cuts cross the sail to the same far edge.
    if (!aOnOutline && A.outlineEdge == B.outlineEdge) {
        if (A.edge != B.edge)
            return nullptr;
        // Both sides run from the first cut to the second, so neither needs turning.
        Run left = edgeRun(A.outlineEdge, A.outlinePos, B.outlinePos);
        Run right = edgeRun(A.edge, A.edgePos, B.edgePos);
        if (!AllOk({&left, &right}))
            return nullptr;
        auto panel = std::make_unique<UVPanel2d>();
        panel->SetLeftPoints(left.Data(), left.count);
        panel->SetRightPoints(right.Data(), right.count);
        panel->SetHasTopCut();
        panel->SetTransformData(left.First(), left.Last(), right.Middle());
        set_panel_sail_edge(panel.get(), A.outlineEdge, 1);
        set_panel_sail_edge(panel.get(), A.edge, 3);
        return panel.release();
    }

    // Two cuts that start at one place have no run between them and make a fan; one or two runs
    // make a strip, the second run lying beyond a corner. Other counts leave panel null.
    const int k = GetNumEdges(aEdge, A.edgePos, bEdge, B.edgePos);
    std::unique_ptr<UVPanel2d> panel;
    if (k == 0) {
        Run O = outline(A.outlinePos, B.outlinePos);
        // The common starting point is the tip of the fan. Its flat y goes back into the model's
        // z, with the model's y set to 0.
        const Point2d apex = m_outline.relativeToAbs(A.edgePos, aEdge);
        // The outline run is passed on unchecked because MakeRadialPanel turns down a null array
        // or fewer than two points.
        panel.reset(MakeRadialPanel(O.Data(), O.count,
                                    Point3i(static_cast<int>(apex.x), 0, static_cast<int>(apex.y))));
    } else if (k == 1 || k == 2) {
        Run left = outline(A.outlinePos, B.outlinePos);
        Run R[2];
        for (int i = 0; i < k; ++i)
            R[i].points.reset(GetEdgePoints(aEdge, A.edgePos, bEdge, B.edgePos, i, R[i].count, true));
        if (!left.Ok() || !R[0].Ok() || (k == 2 && !R[1].Ok()))
            return nullptr;
        panel = std::make_unique<UVPanel2d>();
        panel->SetLeftPoints(left.Data(), left.count);
        panel->SetRightPoints(R[0].Data(), R[0].count);
        if (k == 2) {
            panel->AddRightPoints(R[1].Data(), R[1].count, false);
            set_panel_sail_edge(panel.get(), B.edge, 4);
        }
        panel->SetHasTopCut();
        set_panel_sail_edge(panel.get(), A.edge, 3);
        set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 1);
        panel->SetTransformData(left.First(), left.Last(), R[0].Middle());
    }
    if (panel == nullptr)
        return nullptr;
    SetPanelEdgeSettings(panel.get(), aEdge, A.edgePos, bEdge, B.edgePos);
    return panel.release();
}

UVPanel2d* CUVCover::build_last_panel()
{
    if (m_cuts.empty())
        return nullptr;
    // The back cut is the highest one only after sorting, as with the front cut of the first
    // panel.
    const CutLine L = m_cuts.back();
    const auto lEdge = static_cast<EdgeType>(L.edge);
    const auto D = static_cast<EdgeType>(m_outline.GetDestEdge());
    const double dPos = m_outline.GetDestPos();
    const bool onOutline = L.outlineEdge == kCoverPanelsOutlineEdge;
    // The runs are counted to the outline's destination when the cut meets the outline, otherwise
    // to the cut's own far end.
    const auto endEdge = onOutline ? D : static_cast<EdgeType>(L.outlineEdge);
    const double endPos = onOutline ? dPos : L.outlinePos;
    const int k = GetNumEdges(lEdge, L.edgePos, endEdge, endPos);
    if (k < 1 || k > 4)
        return nullptr;
    // Runs end at the far end only for a cut crossing the sail round the head.
    const bool crossing = k == 3 && !onOutline;
    Run R[4];
    for (int i = 0; i < k; ++i) {
        R[i].points.reset(crossing ? GetEdgePoints(lEdge, L.edgePos, endEdge, endPos, i, R[i].count, true)
                                   : GetEdgePoints(lEdge, L.edgePos, D, dPos, i, R[i].count, true));
        if (!R[i].Ok())
            return nullptr;
    }
    Run O;
    if (!crossing) {
        // The part of the outline left over beyond the last cut.
        O.points.reset(GetOutlinePoints3d(L.outlinePos, 100.0, O.count));
        if (!O.Ok())
            return nullptr;
    }

    auto panel = std::make_unique<UVPanel2d>();
    switch (k) {
    case 1:
        panel->SetLeftPoints(O.Data(), O.count);
        panel->SetRightPoints(R[0].Data(), R[0].count);
        panel->SetTransformData(O.First(), O.Last(), R[0].Middle());
        set_panel_sail_edge(panel.get(), L.edge, 3);
        set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 1);
        break;
    case 2:
        // After both reversals the right side runs from the destination through the corner back to
        // the cut.
        R[1].Reversed();
        R[0].Reversed();
        // The outline came from the cut to the destination. It is turned to start at the
        // destination like the right side, unless the corner lies within one unit of the
        // destination.
        if (Point3d(R[1].Last() - O.Last()).norm() > kSameEnd)
            O.Reversed();
        panel->SetLeftPoints(O.Data(), O.count);
        panel->SetRightPoints(R[1].Data(), R[1].count);
        panel->AddRightPoints(R[0].Data(), R[0].count, false);
        panel->SetTransformData(O.First(), O.Last(), R[0].Middle());
        set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 1);
        set_panel_sail_edge(panel.get(), D, 3);
        set_panel_sail_edge(panel.get(), L.edge, 4);
        // The call to SetPanelEdgeSettings at the end only switches flags on, so a false given
        // here can still become true there.
        panel->SetLeech(L.edge == EdgeEnum::Leech);
        panel->SetFoot(L.edge == EdgeEnum::Foot || D == EdgeEnum::Foot);
        break;
    case 3:
        if (!crossing) {
            // The panel is laid with the cut at its top: the left side follows the third run to
            // the destination and then the reversed outline back to the cut.
            O.Reversed();
            panel->SetLeftPoints(R[2].Data(), R[2].count);
            panel->AddLeftPoints(O.Data(), O.count);
            R[0].Reversed();
            panel->SetRightPoints(R[0].Data(), R[0].count);
            // Reversed, the bottom leads from the start of the left side to the start of the right
            // side.
            R[1].Reversed();
            panel->SetBottomPoints(R[1].Data(), R[1].count);
            panel->SetTransformData(R[2].First(), R[2].Last(), R[0].Middle());
            set_panel_sail_edge(panel.get(), L.edge, 3);
            set_panel_sail_edge(panel.get(), GetNextEdge(lEdge), 0);
            set_panel_sail_edge(panel.get(), GetNextEdge(GetNextEdge(lEdge)), 1);
            set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 4);
        } else {
            // Here the left side starts at the cut's far end and follows two reversed runs to the
            // corner where the right side, taken as it is, also ends.
            R[2].Reversed();
            R[1].Reversed();
            panel->SetLeftPoints(R[2].Data(), R[2].count);
            panel->AddLeftPoints(R[1].Data(), R[1].count);
            panel->SetRightPoints(R[0].Data(), R[0].count);
            panel->SetTransformData(R[2].First(), R[2].Last(), R[1].Middle());
            set_panel_sail_edge(panel.get(), L.outlineEdge, 1);
            set_panel_sail_edge(panel.get(), L.edge, 3);
            set_panel_sail_edge(panel.get(), GetNextEdge(lEdge), 4);
        }
        break;
    default:
        panel->SetLeftPoints(O.Data(), O.count);
        // The outline ends at the destination, and this reversed run carries the left side on from
        // there to the top.
        R[3].Reversed();
        panel->AddLeftPoints(R[3].Data(), R[3].count);
        panel->SetRightPoints(R[0].Data(), R[0].count);
        panel->AddRightPoints(R[1].Data(), R[1].count, false);
        // The top is turned to lead from the end of the left side to the end of the right side.
        R[2].Reversed();
        panel->SetTopPoints(R[2].Data(), R[2].count);
        panel->SetTransformData(R[3].First(), R[3].Last(), R[2].Middle());
        break;
    }
    SetPanelEdgeSettings(panel.get(), lEdge, L.edgePos, D, dPos);
    return panel.release();
}

UVPanel2d* CUVCover::MakeRadialPanel(Point3i* points, int count, Point3i apex)
{
    // One point would make both sides of the fan the same line, so at least two are needed.
    if (points == nullptr || count < 2 || m_sail == nullptr)
        return nullptr;
    SailSurface& surface = m_sail->GetSurface(0.0);
    Run G1;
    Run G2;
    // The sides of the fan are geodesics on the surface from the apex to the two ends of the
    // outline run.
    G1.points.reset(surface.ComputeGeodesic(apex, points[0], G1.count, 1.0));
    G2.points.reset(surface.ComputeGeodesic(apex, points[count - 1], G2.count, 1.0));
    if (!G1.Ok() || !G2.Ok() || G1.count < 2 || G2.count < 2)
        return nullptr;
    auto panel = std::make_unique<UVPanel2d>();
    panel->SetLeftPoints(G1.Data(), G1.count);
    // The left side goes from the apex along the first geodesic and then along the outline run,
    // finishing where the second geodesic finishes.
    panel->AddLeftPoints(points, count);
    panel->SetRightPoints(G2.Data(), G2.count);
    panel->SetTransformData(G1.First(), G1.Last(), G2.Middle());
    panel->SetHasRightRadialCut();
    set_panel_sail_edge(panel.get(), kCoverPanelsOutlineEdge, 4);
    return panel.release();
}

// ---- The panels of the cover.

UVPanel2d* CUVCover::BuildPanel(int index)
{
    // There is one panel more than there are cuts. Three cuts give a first panel 0, middle panels
    // 1 and 2 and a last panel 3; without cuts, index 0 is the whole cover.
    const int n = static_cast<int>(m_cuts.size());
    if (index < 0 || index > n)
        return nullptr;
    // The builders return raw pointers the caller owns. Holding the panel here frees it if the
    // sail is missing.
    std::unique_ptr<UVPanel2d> panel;
    if (index == 0)
        panel.reset(n >= 1 ? build_first_panel() : build_only_panel());
    else if (index == n)
        panel.reset(build_last_panel());
    else
        panel.reset(build_middle_panel(m_cuts[index - 1], m_cuts[index]));
    if (panel == nullptr || m_sail == nullptr)
        return nullptr;
    // The reference lengths of the foot, luff and leech are set before the panel is developed;
    // other reference edges are passed over.
    for (const ReferenceEdge& e : GetReferenceEdges())
        if (e.edge == EdgeEnum::Foot || e.edge == EdgeEnum::Luff || e.edge == EdgeEnum::Leech)
            panel->SetCoverEdgeLength(static_cast<EdgeType>(e.edge), e.length);
    panel->SetUVPanelFlip(m_coverSide == 1);
    panel->DevelopPanel(true, m_sail->GetSurface(0.0), false, false);
    // The output is built after the development, with the seam and excess amounts cut to whole
    // units.
    panel->BuildPlotterOutput(static_cast<int>(m_seamAllowance), static_cast<int>(m_luffExcess),
                              static_cast<int>(m_leechExcess), static_cast<int>(m_footExcess),
                              static_cast<int>(m_headExcess), static_cast<int>(m_outlineExcess));
    return panel.release();
}

void CUVCover::BuildPanels()
{
    const int n = static_cast<int>(m_cuts.size()) + 1;
    DeletePanels();
    // Middle panels are built from neighbouring cuts, so the order must be settled before the
    // first call to BuildPanel.
    SortCuts();
    for (int i = 0; i < n; ++i) {
        UVPanel2d* panel = BuildPanel(i);
        // A panel that cannot be built is left out, so places in m_panels can lag behind i. If
        // panel 1 of four fails, panel 2 is stored at place 1.
        if (panel == nullptr)
            continue;
        CheckAlignmentCount();
        // The alignment is looked up by the panel's number among the cuts, not by its place in
        // m_panels.
        panel->SetAlignment(static_cast<PanelEnums::EnumCoverAlignment_t>(GetAlignment(i)));
        m_panels.push_back(panel);
    }
    m_developed = true;
}

int CUVCover::GetPanelWidth(int index)
{
    // Builds the whole panel again just to measure it and frees it afterwards. The cuts are not
    // sorted here, so index refers to their present order.
    std::unique_ptr<UVPanel2d> panel(BuildPanel(index));
    // An uncut cover reports a width of 0, while GetPanelLength still measures its one panel.
    if (panel == nullptr || m_cuts.empty())
        return 0;
    return panel->GetWidth();
}

int CUVCover::GetPanelLength(int index)
{
    std::unique_ptr<UVPanel2d> panel(BuildPanel(index));
    return panel != nullptr ? panel->GetLength() : 0;
}

std::vector<Point3i> CUVCover::GetPerimeter()
{
    std::vector<Point3i> perimeter;
    // The runs along the sail are joined from the outline's source to its destination, and the
    // outline is then followed backwards to close the loop. A run without points is left out.
    const int k = GetNumEdges();
    for (int i = 0; i < k; ++i) {
        Run r;
        r.points.reset(GetEdgePoints(i, r.count));
        if (r.Ok())
            perimeter.insert(perimeter.end(), r.Data(), r.Data() + r.count);
    }
    Run O;
    O.points.reset(GetOutlinePoints3d(0.0, 100.0, O.count));
    // Counting down leads from the destination back to the source; the test of O in the condition
    // keeps a missing outline from being read.
    for (int i = O.count - 1; O.Ok() && i >= 0; --i)
        perimeter.push_back(O.points[i]);
    return perimeter;
}
