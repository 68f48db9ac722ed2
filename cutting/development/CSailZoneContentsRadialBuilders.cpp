// The panels of radial zones: the gore between two radial seam lines (or a seam and the
// zone's luff or leech) with the pieces of the zone's boundary that close it, for
// seams fanning forward or aft, the gaff topsail's radial zones and the plain form.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Edge = std::vector<Point3i>;
using Assignment = PanelEnums::EnumSeamWidthAssignment;

// The two assignments that select no width: a topsail's luff-side and leech-side corner
// pieces off the sail's own luff and leech.
constexpr Assignment kNoWidthLuffPiece = static_cast<Assignment>(12);
constexpr Assignment kNoWidthLeechPiece = static_cast<Assignment>(13);
// Two leech ends closer than this (as fractions) make no leech piece between them.
constexpr double kSameLeechEnd = 0.001;

int BuilderCount(const Edge& e) { return static_cast<int>(e.size()); }
Point3i* BuilderData(Edge& e) { return e.empty() ? nullptr : e.data(); }

Edge BuilderGiven(Point3i* pts, int n) { return pts != nullptr && n > 0 ? Edge(pts, pts + n) : Edge(); }

// The piece of an edge between two arc lengths.
Edge BuilderPiece(Edge& edge, double s0, double s1)
{
    if (edge.empty())
        return {};
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(edge.data(), BuilderCount(edge), s0, s1, m), m);
}

// The piece of an edge from its start to an arc length.
Edge BuilderHead(Edge& edge, double s)
{
    if (edge.empty())
        return {};
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(edge.data(), BuilderCount(edge), s, m), m);
}

double BuilderLength(Edge& e) { return e.empty() ? 0.0 : GeomUtil::SumLength(e.data(), BuilderCount(e)); }

Edge BuilderEnds(const Edge& e)
{
    if (e.empty())
        return {};
    return {e.front(), e.back()};
}

Edge BuilderReversed(Edge e)
{
    std::reverse(e.begin(), e.end());
    return e;
}

void PinFirst(Edge& e, const Point3i& p)
{
    if (!e.empty())
        e.front() = p;
}
void PinLast(Edge& e, const Point3i& p)
{
    if (!e.empty())
        e.back() = p;
}

// The piece of a zone side between two seams' ends on it, pinned to those ends.
Edge BuilderBetween(Edge& side, double s0, double s1, const Point3i& first, const Point3i& last)
{
    Edge p = BuilderPiece(side, s0, s1);
    PinFirst(p, first);
    PinLast(p, last);
    return p;
}

bool BuilderSpinType(const CBasicSail* sail)
{
    return sail != nullptr &&
           (sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym);
}

bool NoPosition(Point2d topLeft, Point2d bottomRight)
{
    return topLeft.x == 0.0 && topLeft.y == 0.0 && bottomRight.x == 0.0 && bottomRight.y == 0.0;
}

// A line given in place by the caller: reversed in the caller's array and in the copy.
void BuilderReverseInPlace(Point3i* caller, int n, Edge& copy)
{
    if (caller != nullptr && n > 0)
        GeomUtil::Reverse(caller, n);
    std::reverse(copy.begin(), copy.end());
}

// A mostly fore-and-aft line running towards lower x (or higher x).
bool RunsAcross(const Edge& e, bool towardsLowerX)
{
    if (e.size() < 2)
        return false;
    const Point3i a = e.front(), b = e.back();
    const bool wrongWay = towardsLowerX ? a.x > b.x : a.x < b.x;
    return wrongWay && std::fabs(static_cast<double>(b.x - a.x)) > std::fabs(static_cast<double>(b.z - a.z));
}

// The quarter turn of the surface a spinnaker's radial panels lie on.
constexpr double kBuilderQuarter = modelunits::kPi / 4.0;

// The turn of the surface a fan's gore lies on: a spinnaker type's gores lie on the
// surface turned a quarter back in a forward fan, a quarter on in an aft one.
double FanTurn(const CBasicSail* sail, bool forward)
{
    return BuilderSpinType(sail) ? (forward ? -kBuilderQuarter : kBuilderQuarter) : 0.0;
}

// A gore develops on the surface turned by alpha and keeps that turn, so that later
// points are mapped on the same surface; the caller takes it over.
Panel2d* Developed(std::unique_ptr<RadialPanel2d> panel, CBasicSail* sail, double alpha, bool drawing)
{
    panel->DevelopPanel(!drawing, sail->GetSurface(alpha), BuilderSpinType(sail), BuilderSpinType(sail));
    panel->SetSurfaceAlpha(alpha);
    return panel.release();
}

// A run as the gore's left (right) edge, curved when asked; a curve set before stays.
void BuilderSetLeft(RadialPanel2d& panel, Edge& run, bool curved)
{
    panel.SetLeftPoints(BuilderData(run), BuilderCount(run));
    if (curved)
        panel.SetLeftCurved(true);
}
void BuilderSetRight(RadialPanel2d& panel, Edge& run, bool curved)
{
    panel.SetRightPoints(BuilderData(run), BuilderCount(run));
    if (curved)
        panel.SetRightCurved(true);
}

// The sail's edges a gore lies on: the zone's foot and head, and the luff and the leech
// where the builder finds the gore on them.
void MarkEdges(RadialPanel2d& panel, const CSailZoneContents& zone, bool luff, bool leech)
{
    if (zone.IsFoot())
        panel.SetFoot(true);
    if (zone.IsHead())
        panel.SetHead(true);
    if (luff)
        panel.SetLuff(true);
    if (leech)
        panel.SetLeech(true);
}

bool TwoLines(const CBasicSail* sail, const Point3i* A, int nA, const Point3i* B, int nB)
{
    return sail != nullptr && A != nullptr && B != nullptr && nA > 0 && nB > 0;
}

// A line given where the other line is missing and the zone has no side in its place:
// the zone closes at a point there.
bool OnlyLine(const CBasicSail* sail, const Point3i* line, int n, const Point3i* missing, int nMissing,
              const Edge& missingSide)
{
    return sail != nullptr && (missing == nullptr || nMissing <= 0) && missingSide.empty() && line != nullptr &&
           n > 0;
}

// The line a fan turns (A of a forward gore, B of an aft one), copied: started, in the
// caller's array too, where the other line starts when it ends there, and while
// turnAcross a mostly fore-and-aft line run the fan's way, aft to forward in a forward
// fan, forward to aft in an aft one.
Edge TurnedToMeet(Point3i* line, int n, const Point3i& otherStart, bool turnAcross, bool forward)
{
    if (line[0] != otherStart && line[n - 1] == otherStart)
        GeomUtil::Reverse(line, n);
    Edge e = BuilderGiven(line, n);
    if (turnAcross && RunsAcross(e, !forward))
        BuilderReverseInPlace(line, n, e);
    return e;
}

// A boundary piece onto one edge of a gore through add (see AddRadialPanelEndPointsLeft).
template <class Add>
void AddEndPoints(RadialPanel2d& panel, Point3i* points, int n, int side, bool endsOnly, bool whole, bool shaped,
                  Add add)
{
    if (points == nullptr || n <= 0)
        return;
    if (whole || (shaped && CSailZoneContents::SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES)) {
        add(points, n);
        return;
    }
    if (endsOnly) {
        Point3i ends[2] = {points[0], points[n - 1]};
        add(ends, 2);
    }
    if (shaped)
        panel.AddZoneEdgePoints3d(points, n, side);
}

} // namespace

// The two lines of a radial gore as its builders read them: whether each is the zone's
// own side, the positions of their ends (fractions of the zone's top, luff side, bottom
// and leech side; 0 off that edge), the lengths of those edges, whether the zone seams
// are shaped and whether shaped zone seams add triangles.
struct CSailZoneContents::RadialGore {
    bool aIsLuff, bIsLeech;
    double aT, aL, aB, aR, bT, bL, bB, bR;
    double Lt, Lb, Lf, Le;
    bool shaped, shapedAdds;
};

CSailZoneContents::RadialGore CSailZoneContents::ReadRadialGore(const Point3i* A, const Point3i* B,
                                                                Point2d aTopLeft, Point2d aBottomRight,
                                                                Point2d bTopLeft, Point2d bBottomRight) const
{
    const auto own = [](const Point3i* line, const Edge& side) {
        return line != nullptr && line == (side.empty() ? nullptr : side.data());
    };
    return {own(A, m_luffSide),
            own(B, m_leechSide),
            aTopLeft.x,
            aTopLeft.y,
            aBottomRight.x,
            aBottomRight.y,
            bTopLeft.x,
            bTopLeft.y,
            bBottomRight.x,
            bBottomRight.y,
            m_topLength,
            m_bottomLength,
            m_luffLength,
            m_leechLength,
            m_zoneSeamsShaped,
            m_zoneSeamsShaped && SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES};
}

std::vector<Point3i> CSailZoneContents::ShapedTopBetween(double aT, double bT, const std::vector<Point3i>& a,
                                                         const std::vector<Point3i>& b, bool pinA)
{
    if (!m_zoneSeamsShaped || (aT == 0.0 && bT == 0.0) ||
        (m_parentZone != nullptr && m_parentZone->GetHasFlattenedTopEdge()))
        return {};
    Edge t = BuilderPiece(m_top, m_topLength * aT, bT != 0.0 ? m_topLength * bT : m_topLength);
    if (t.size() <= 2)
        return {};
    if (pinA)
        t.front() = a.back();
    if (bT > 0.0)
        t.back() = b.back();
    return t;
}

void CSailZoneContents::AddRadialPanelEndPointsLeft(RadialPanel2d* panel, Point3i* points, int n, int side,
                                                    bool endsOnly, bool whole)
{
    if (panel != nullptr)
        AddEndPoints(*panel, points, n, side, endsOnly, whole, m_zoneSeamsShaped,
                     [panel](Point3i* p, int k) { panel->AddLeftPoints(p, k); });
}

void CSailZoneContents::AddRadialPanelEndPointsRight(RadialPanel2d* panel, Point3i* points, int n, int side,
                                                     bool endsOnly, bool whole)
{
    if (panel != nullptr)
        AddEndPoints(*panel, points, n, side, endsOnly, whole, m_zoneSeamsShaped,
                     [panel, side](Point3i* p, int k) { panel->AddRightPoints(p, k, side == 2); });
}

// ---- The radial-forward panel: A the current seam (luff side), B the line before it.

Panel2d* CSailZoneContents::build_new_radialfwd_panel(Point3i* A, int nA, Point3i* B, int nB, Point2d aTopLeft,
                                                      Point2d aBottomRight, Point2d bTopLeft, Point2d bBottomRight,
                                                      CBasicSail* sail, bool aCurved, bool bCurved)
{
    // Without a luff side the zone closes at a point forward of the last line.
    if (OnlyLine(sail, B, nB, A, nA, m_luffSide))
        return RadialFwdPanelToPoint(B, nB, bTopLeft, bBottomRight, sail, bCurved);
    // Without a leech side the zone closes at a point aft of the first line.
    if (OnlyLine(sail, A, nA, B, nB, m_leechSide))
        return RadialPanelAftToPoint(A, nA, aTopLeft, aBottomRight, sail, aCurved, true);
    if (!TwoLines(sail, A, nA, B, nB))
        return nullptr;
    const auto [aIsLuff, bIsLeech, aT, aL, aB, aR, bT, bL, bB, bR, Lt, Lb, Lf, Le, shaped, shapedAdds] =
        ReadRadialGore(A, B, aTopLeft, aBottomRight, bTopLeft, bBottomRight);

    // Both lines start where they meet; a spinnaker's fore-and-aft seam runs aft to
    // forward here.
    Edge a = TurnedToMeet(A, nA, B[0], BuilderSpinType(m_sail) && !aIsLuff, true);
    Edge b = BuilderGiven(B, nB);

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    int u = 0;
    const auto appendLeft = [&](Edge piece) { panel->AddLeftPoints(BuilderData(piece), BuilderCount(piece)); };

    // Left edge.
    if (aIsLuff && bL != 0.0) {
        Edge p = BuilderHead(a, BuilderLength(a) * bL);
        PinLast(p, b.back());
        if (shapedAdds) {
            panel->SetLeftPoints(BuilderData(p), BuilderCount(p));
            u = BuilderCount(p);
        } else {
            if (shaped)
                panel->AddZoneEdgePoints3d(BuilderData(p), BuilderCount(p), 1);
            Edge ends = BuilderEnds(p);
            panel->SetLeftPoints(BuilderData(ends), BuilderCount(ends));
            u = 2;
        }
        if (m_leftCurved)
            panel->SetLeftCurved(true);
        panel->SetBiSplit(m_biSplit);
    } else if (aL == 0.0) {
        if (NoPosition(aTopLeft, aBottomRight)) {
            Edge ends = BuilderEnds(a);
            panel->SetLeftPoints(BuilderData(ends), BuilderCount(ends));
            if (shaped)
                panel->AddZoneEdgePoints3d(BuilderData(a), BuilderCount(a), 1);
        } else {
            BuilderSetLeft(*panel, a, aCurved);
        }
    } else if (bL == 0.0) {
        BuilderSetLeft(*panel, a, aCurved);
        if (aL < 1.0) {
            Edge p = BuilderPiece(m_luffSide, Lf * aL, Lf);
            if (shapedAdds) {
                appendLeft(p);
            } else {
                appendLeft(BuilderEnds(p));
                panel->AddZoneEdgePoints3d(BuilderData(p), BuilderCount(p), 4);
            }
        }
        if (aL != 1.0)
            panel->SetBiSplit(m_biSplit);
    } else {
        panel->SetLeftPoints(BuilderData(a), BuilderCount(a));
        Edge p = BuilderBetween(m_luffSide, Lf * aL, Lf * bL, a.back(), b.back());
        if (m_parentZone != nullptr && m_parentZone->IsRoot()) {
            appendLeft(BuilderEnds(p));
            panel->AddZoneEdgePoints3d(BuilderData(p), BuilderCount(p), 4);
        } else {
            AddRadialPanelEndPointsLeft(panel.get(), BuilderData(p), BuilderCount(p), 4, true, false);
            if (aCurved)
                panel->SetLeftCurved(true);
            panel->SetBiSplit(m_biSplit);
        }
    }

    // Right edge.
    bool topDone = false;
    const bool bTopAsRight = aIsLuff && aL == 0.0 && bL != 0.0 && bT == 0.0;
    if (bIsLeech && aR != 0.0) {
        Edge r = BuilderPiece(b, BuilderLength(b) * aR, BuilderLength(b));
        PinFirst(r, a.front());
        BuilderSetRight(*panel, r, m_rightCurved);
    } else if (bR != 0.0 && aR != 0.0) {
        BuilderSetRight(*panel, b, bCurved);
        if (std::fabs(bR - aR) > kSameLeechEnd) {
            Edge r = BuilderPiece(m_leechSide, Le * aR, Le * bR);
            if (!r.empty()) {
                const double toFirst = Point3d(r.front() - a.front()).norm();
                const double toLast = Point3d(r.front() - a.back()).norm();
                r.front() = toFirst <= toLast ? a.front() : a.back();
            }
            PinLast(r, b.front());
            panel->AddLeechExtra(BuilderData(r), BuilderCount(r));
            if (!panel->GetBiSplit())
                panel->SetBiSplit(m_biSplit && !IsLeech());
        }
    } else if (aIsLuff && aL == 0.0 && bL == 0.0 && bT != 0.0) {
        Edge t = BuilderHead(m_top, Lt * bT);
        if (!t.empty()) {
            PinFirst(t, a.back());
            PinLast(t, b.back());
        }
        appendLeft(t);
        u += BuilderCount(t);
        BuilderReverseInPlace(B, nB, b);
        panel->SetTopPoints(BuilderData(b), BuilderCount(b));
        topDone = true;
        if (bR > 0.0) {
            Edge r = BuilderEnds(BuilderHead(m_leechSide, Le * bR));
            panel->SetRightPoints(BuilderData(r), BuilderCount(r));
        }
        if (bCurved)
            panel->SetRightCurved(true);
        panel->SetLeech(IsLeech());
        panel->SetLuffLeft(IsLuff());
        panel->SetExtraIsZoneTop(!IsHead());
        panel->SetBiSplit(m_biSplit);
    } else if (bR != 0.0) {
        if (bTopAsRight) {
            BuilderReverseInPlace(B, nB, b);
            panel->SetTopPoints(BuilderData(b), BuilderCount(b));
            panel->SetTopAsRight();
            Edge r = BuilderHead(m_leechSide, Le * bR);
            BuilderSetRight(*panel, r, bCurved);
            panel->SetLeech(IsLeech());
            panel->SetBiSplit(m_biSplit);
        } else {
            BuilderSetRight(*panel, b, bCurved);
            Edge r = BuilderHead(m_leechSide, Le * bR);
            PinLast(r, b.front());
            panel->AddLeechExtra(BuilderData(r), BuilderCount(r));
        }
    } else if (bTopAsRight) {
        BuilderReverseInPlace(B, nB, b);
        panel->SetTopPoints(BuilderData(b), BuilderCount(b));
        panel->SetTopAsRight();
    } else {
        BuilderSetRight(*panel, b, bCurved);
    }

    // Bottom edge.
    const double s0 = Lb * aB;
    const double s1 = bB != 0.0 ? Lb * bB : (aIsLuff || aB != 0.0 ? Lb : 0.0);
    if (s0 != 0.0 || s1 != 0.0) {
        Edge p = BuilderPiece(m_bottom, s0, s1);
        // The luff panel's bottom takes as many points as its sides so that the strip
        // between them keeps its rows.
        const int rows = u + nB - 1;
        if (p.size() > 2 && aIsLuff && rows >= 2)
            GeomUtil::Interpolate(p, rows);
        if (bB > 0.0 && bB < 1.0)
            PinLast(p, b.front().x > b.back().x ? b.front() : b.back());
        panel->SetBottomPoints(BuilderData(p), BuilderCount(p));
    }

    // Head.
    if (IsHead() && bIsLeech && aL != 0.0 && bL == 0.0 && m_top.size() >= 2) {
        Edge t = m_top;
        GeomUtil::Interpolate(t, 5);
        std::reverse(t.begin(), t.end());
        panel->AddRightPoints(BuilderData(t), BuilderCount(t), true);
    }

    // Shaped top.
    Edge t = topDone ? Edge() : ShapedTopBetween(aT, bT, a, b, aT > 0.0);
    if (!t.empty()) {
        std::reverse(t.begin(), t.end());
        if (SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES || (aL > 0.0 && aL < 1.0))
            panel->AddRightPoints(BuilderData(t), BuilderCount(t), true);
        else
            panel->AddZoneEdgePoints3d(BuilderData(t), BuilderCount(t), 2);
    }

    MarkEdges(*panel, *this, IsLuff() && (aL != 0.0 || bL != 0.0 || aIsLuff), IsLeech() && bIsLeech);
    if (m_biSplit && IsLeech())
        panel->SetBiRight();
    return Developed(std::move(panel), sail, FanTurn(m_sail, true), m_isDrawing);
}

// ---- The radial-aft panel: A the line before (luff side), B the current seam.

Panel2d* CSailZoneContents::build_new_radialaft_panel(Point3i* A, int nA, Point3i** Bref, int& nB,
                                                      Point2d aTopLeft, Point2d aBottomRight, Point2d bTopLeft,
                                                      Point2d bBottomRight, CBasicSail* sail, bool aCurved,
                                                      bool bCurved)
{
    Point3i* B = Bref != nullptr ? *Bref : nullptr;
    // Without a leech side the zone closes at a point aft of the last line.
    if (OnlyLine(sail, A, nA, B, nB, m_leechSide))
        return RadialPanelAftToPoint(A, nA, aTopLeft, aBottomRight, sail, aCurved, false);
    if (!TwoLines(sail, A, nA, B, nB))
        return nullptr;
    const auto [aIsLuff, bIsLeech, aT, aL, aB, aR, bT, bL, bB, bR, Lt, Lb, Lf, Le, shaped, shapedAdds] =
        ReadRadialGore(A, B, aTopLeft, aBottomRight, bTopLeft, bBottomRight);

    // Both lines start where they meet; a spinnaker's fore-and-aft seam runs forward to
    // aft here.
    Edge a = BuilderGiven(A, nA);
    Edge b = TurnedToMeet(B, nB, A[0], BuilderSpinType(m_sail) && !bIsLeech, false);

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    const auto appendRight = [&](Edge piece) { panel->AddRightPoints(BuilderData(piece), BuilderCount(piece), false); };

    // Left edge.
    if (aIsLuff && bL != 0.0) {
        Edge p = BuilderPiece(a, BuilderLength(a) * bL, BuilderLength(a));
        PinFirst(p, b.front());
        BuilderSetLeft(*panel, p, m_leftCurved);
    } else {
        BuilderSetLeft(*panel, a, aCurved);
        if (aL != 0.0 && bL != 0.0) {
            Edge p = BuilderPiece(m_luffSide, Lf * bL, Lf * aL);
            if (aL == bL) {
                panel->AddLeftPoints(BuilderData(p), BuilderCount(p));
            } else {
                PinFirst(p, b.front());
                panel->AddLuffExtra(BuilderData(p), BuilderCount(p));
            }
        } else if (aL != 0.0) {
            Edge p = BuilderHead(m_luffSide, Lf * aL);
            panel->AddLuffExtra(BuilderData(p), BuilderCount(p));
        }
    }

    // Right edge.
    if (bIsLeech && aR != 0.0) {
        Edge p = BuilderHead(b, BuilderLength(b) * aR);
        PinLast(p, a.back());
        if (shaped) {
            if (SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES)
                BuilderSetRight(*panel, p, bCurved);
            else
                panel->AddZoneEdgePoints3d(BuilderData(p), BuilderCount(p), 2);
        }
        panel->SetBiSplit(true);
        panel->SetTopEdgeIsZoneRight(true);
    } else if (bR == 0.0) {
        BuilderSetRight(*panel, b, bCurved);
    } else if (aR == 0.0) {
        panel->SetRightPoints(BuilderData(b), BuilderCount(b));
        if (bR < 1.0) {
            Edge p = BuilderPiece(m_leechSide, Le * bR, Le);
            PinFirst(p, b.back());
            AddRadialPanelEndPointsRight(panel.get(), BuilderData(p), BuilderCount(p), 4, true, false);
            if (shapedAdds && bCurved)
                panel->SetRightCurved(true);
            panel->SetBiSplit(true);
        }
    } else {
        panel->SetRightPoints(BuilderData(b), BuilderCount(b));
        Edge p = BuilderBetween(m_leechSide, Le * bR, Le * aR, b.back(), a.back());
        if (shapedAdds) {
            appendRight(p);
            if (bCurved)
                panel->SetRightCurved(true);
        } else if (shaped) {
            panel->AddZoneEdgePoints3d(BuilderData(p), BuilderCount(p), 2);
        }
        panel->SetBiSplit(true);
        panel->SetTopEdgeIsZoneRight(true);
    }

    // Bottom edge.
    const double s0 = Lb * aB;
    const double s1 = bIsLeech && bB == 0.0 ? Lb : Lb * bB;
    if (s0 != 0.0 || s1 != 0.0) {
        Edge p = BuilderPiece(m_bottom, s0, s1);
        if (p.size() > 2) {
            if (aL == 0.0)
                p.front() = a.front();
            if (bB != 0.0)
                p.back() = b.front();
            panel->SetBottomPoints(BuilderData(p), BuilderCount(p));
        }
    }

    // Shaped top.
    Edge t = ShapedTopBetween(aT, bT, a, b, true);
    if (!t.empty()) {
        if (SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES || (bR > 0.0 && bR < 1.0))
            panel->SetTopPoints(BuilderData(t), BuilderCount(t));
        else
            panel->AddZoneEdgePoints3d(BuilderData(t), BuilderCount(t), 2);
    }

    MarkEdges(*panel, *this, aIsLuff && IsLuff(), false);
    return Developed(std::move(panel), sail, FanTurn(m_sail, false), m_isDrawing);
}

// ---- The last gore of a zone closing at a point. The zone has no side beyond its last
// ---- seam: the top and bottom edges meet there, so the gore is closed on them, from
// ---- the seam's two ends round the point, as a vertical panel without a right edge is.

namespace {

// The line turned, in a copy, to start at the end nearer the given point.
Edge StartingNear(Edge line, const Point3i& p)
{
    if (line.size() >= 2 && Point3d(line.back() - p).norm() < Point3d(line.front() - p).norm())
        std::reverse(line.begin(), line.end());
    return line;
}

// A seam the closing gore can be laid beside: one from the bottom edge to the top, or
// a zone side (all positions 0).
bool RunsBottomToTop(Point2d topLeft, Point2d bottomRight)
{
    return NoPosition(topLeft, bottomRight) || (topLeft.x != 0.0 && topLeft.y == 0.0 && bottomRight.y == 0.0);
}

// Closes a gore round the point beyond its line: the line (a copy) turned to start at
// its end nearer the bottom (or the top when there is no bottom), the bottom piece
// pinned to the line's lower end and the top piece to its upper end, the two meeting at
// the point. The top runs from the point to the line; the bottom from the line to the
// point when bottomFromLine, else from the point. False, no gore, when both pieces or
// the line have fewer than two points.
bool CloseRoundPoint(Edge& line, Edge& bottom, Edge& top, bool bottomFromLine)
{
    if (bottom.size() < 2 && top.size() < 2)
        return false;
    const Edge& near = !bottom.empty() ? bottom : top;
    line = StartingNear(std::move(line), bottomFromLine ? near.front() : near.back());
    if (line.size() < 2)
        return false;
    if (bottomFromLine)
        PinFirst(bottom, line.front());
    else
        PinLast(bottom, line.front());
    PinLast(top, line.back());
    if (bottom.size() >= 2 && !top.empty())
        top.front() = bottomFromLine ? bottom.back() : bottom.front();
    return true;
}

} // namespace

Panel2d* CSailZoneContents::RadialPanelAftToPoint(Point3i* A, int nA, Point2d aTopLeft, Point2d aBottomRight,
                                                  CBasicSail* sail, bool aCurved, bool forward)
{
    const bool aIsLuff = A == BuilderData(m_luffSide);
    if (forward && !aIsLuff && aTopLeft.x == 0.0 && aTopLeft.y != 0.0 && aBottomRight.x == 0.0)
        return RadialFwdPanelFromPointToLuff(A, nA, aTopLeft.y, sail, aCurved);
    if (!aIsLuff && !RunsBottomToTop(aTopLeft, aBottomRight))
        return nullptr;
    const double aT = aTopLeft.x, aB = aBottomRight.x;
    const double Lt = m_topLength, Lb = m_bottomLength;
    // Beyond the line: the bottom from its lower end on to the point, the top from the
    // point back to its upper end.
    // A forward fan's corner is the bottom's end, an aft fan's its start.
    Edge bottom = BuilderPiece(m_bottom, aB != 0.0 || !forward ? Lb * aB : Lb, Lb);
    Edge top = BuilderReversed(BuilderPiece(m_top, Lt * aT, Lt));
    Edge a = BuilderGiven(A, nA);
    if (!CloseRoundPoint(a, bottom, top, true))
        return nullptr;

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    BuilderSetLeft(*panel, a, aIsLuff ? m_leftCurved : aCurved);
    if (bottom.size() >= 2) {
        panel->SetBottomPoints(BuilderData(bottom), BuilderCount(bottom));
        if (top.size() >= 2)
            panel->AddRightPoints(BuilderData(top), BuilderCount(top), true);
    } else {
        panel->SetRightPoints(BuilderData(top), BuilderCount(top));
    }
    MarkEdges(*panel, *this, aIsLuff && IsLuff(), false);
    return Developed(std::move(panel), sail, FanTurn(m_sail, forward), m_isDrawing);
}

// The first gore of a forward fan whose corner is the top's end: the seam runs from the
// corner to the luff, and the gore is closed by the luff above the seam and the top
// from the luff back to the corner.
Panel2d* CSailZoneContents::RadialFwdPanelFromPointToLuff(Point3i* A, int nA, double aL, CBasicSail* sail,
                                                          bool aCurved)
{
    if (m_top.size() < 2 || m_luffSide.size() < 2)
        return nullptr;
    Edge a = BuilderGiven(A, nA);
    if (a.size() < 2)
        return nullptr;
    // The top turned to start at the corner, where the seam starts.
    Edge top = StartingNear(m_top, a.front());
    Edge luff = BuilderPiece(m_luffSide, m_luffLength * aL, m_luffLength);
    if (luff.size() < 2)
        return nullptr;
    PinFirst(luff, a.back());
    PinLast(luff, top.back());
    top.front() = a.front();

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    BuilderSetLeft(*panel, a, aCurved);
    Edge ends = BuilderEnds(luff);
    panel->AddLeftPoints(BuilderData(ends), BuilderCount(ends));
    if (m_zoneSeamsShaped)
        panel->AddZoneEdgePoints3d(BuilderData(luff), BuilderCount(luff), 4);
    panel->SetRightPoints(BuilderData(top), BuilderCount(top));
    MarkEdges(*panel, *this, IsLuff(), false);
    return Developed(std::move(panel), sail, FanTurn(m_sail, true), m_isDrawing);
}

Panel2d* CSailZoneContents::RadialFwdPanelToPoint(Point3i* B, int nB, Point2d bTopLeft, Point2d bBottomRight,
                                                  CBasicSail* sail, bool bCurved)
{
    const bool bIsLeech = B == BuilderData(m_leechSide);
    if (!bIsLeech && !RunsBottomToTop(bTopLeft, bBottomRight))
        return nullptr;
    const double bT = bTopLeft.x, bB = bBottomRight.x;
    const double Lt = m_topLength, Lb = m_bottomLength;
    // Forward of the line: the top and the bottom from the point to its two ends (a
    // seam on the bottom edge's end, or the leech, takes all of them).
    Edge top = BuilderPiece(m_top, 0.0, bT != 0.0 ? Lt * bT : Lt);
    Edge bottom = BuilderPiece(m_bottom, 0.0, bB != 0.0 ? Lb * bB : Lb);
    Edge b = BuilderGiven(B, nB);
    if (!CloseRoundPoint(b, bottom, top, false))
        return nullptr;

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    if (top.size() >= 2) {
        BuilderSetLeft(*panel, top, IsHead() || m_topCurved);
        panel->SetRightPoints(BuilderData(b), BuilderCount(b));
        if (bottom.size() >= 2)
            panel->SetBottomPoints(BuilderData(bottom), BuilderCount(bottom));
    } else {
        // A line reaching the point on the top: the bottom and the line, both from the
        // point.
        panel->SetLeftPoints(BuilderData(bottom), BuilderCount(bottom));
        Edge back = BuilderReversed(b);
        panel->SetRightPoints(BuilderData(back), BuilderCount(back));
    }
    if (bIsLeech ? m_rightCurved : bCurved)
        panel->SetRightCurved(true);
    MarkEdges(*panel, *this, false, IsLeech() && bIsLeech);
    return Developed(std::move(panel), sail, FanTurn(m_sail, true), m_isDrawing);
}

// ---- A gaff topsail's radial panels. Their arc lengths are whole model units, and
// ---- they work on copies of the lines given. Both forms lay the gore between two runs
// ---- from the fan's corner and close it at the bottom or the far side; aft and forward
// ---- mirror each other, and only the pieces they take from the zone's edges differ.

namespace {

double BuilderWhole(double s) { return static_cast<double>(modelunits::truncate(s)); }

// One run of a topsail gore from the fan's corner: the seam line given, or where the
// panel lies against the zone's boundary, a piece of the zone's edge.
struct TopsailRun {
    Edge points;
    bool curved = false;
};

// The seam line (a copy) with its radial allowance, or the boundary piece with the
// assignment given for it (none when the panel's edge is not the sail's).
TopsailRun SeamOrBoundary(RadialPanel2d& panel, int key, bool onBoundary, Point3i* line, int n, bool lineCurved,
                          Edge boundaryPiece, bool boundaryCurved, std::optional<Assignment> boundaryAssignment)
{
    if (!onBoundary) {
        panel.SetSeamAssignment(key, PanelEnums::SEAM_WIDTH_RADIAL);
        return {BuilderGiven(line, n), lineCurved};
    }
    if (boundaryAssignment)
        panel.SetSeamAssignment(key, *boundaryAssignment);
    return {std::move(boundaryPiece), boundaryCurved};
}

void SetTopsailRuns(RadialPanel2d& panel, TopsailRun& left, TopsailRun& right)
{
    if (left.points.empty() || right.points.empty())
        return;
    panel.SetLeftPoints(BuilderData(left.points), BuilderCount(left.points));
    panel.SetRightPoints(BuilderData(right.points), BuilderCount(right.points));
    panel.SetLeftCurved(left.curved);
    panel.SetRightCurved(right.curved);
}

// The corner piece closing the gore from the left run's end to the right run's; it
// becomes part of the left edge only when shaped zone seams add triangles, else a
// shaped zone keeps it as the zone's top-side edge. False for a piece of a single
// point, which closes nothing.
bool CloseTopsailCorner(RadialPanel2d& panel, Edge p, const Edge& left, const Edge& right, bool shaped, bool adds)
{
    if (p.size() < 2)
        return false;
    if (!left.empty())
        p.front() = left.back();
    if (!right.empty())
        p.back() = right.back();
    if (!shaped)
        return true;
    if (adds)
        panel.AddLeftPoints(BuilderData(p), BuilderCount(p));
    else
        panel.AddZoneEdgePoints3d(BuilderData(p), BuilderCount(p), 2);
    return true;
}

// The two pieces closing the gore round the zone's corner: first from the left run's
// end to the corner, second from the right run's end to it, pinned to those ends and to
// each other. False, nothing to close, when either has a single point.
bool PinRoundCorner(Edge& first, Edge& second, const Edge& left, const Edge& right)
{
    if (first.size() < 2 || second.size() < 2)
        return false;
    if (!left.empty())
        first.front() = left.back();
    first.back() = second.back();
    if (!right.empty())
        second.front() = right.back();
    return true;
}

Assignment FootOrBottom(bool foot) { return foot ? PanelEnums::EXCESS_FOOT : PanelEnums::SEAM_WIDTH_CROSS_BOTTOM; }

} // namespace

Panel2d* CSailZoneContents::build_new_radialfwd_panel_topsail(Point3i* A, int nA, Point3i* B, int nB,
                                                              Point2d aTopLeft, Point2d aBottomRight,
                                                              Point2d bTopLeft, Point2d bBottomRight,
                                                              CBasicSail* sail, bool aCurved, bool bCurved)
{
    if (sail == nullptr)
        return nullptr;
    const auto [aIsLuff, bIsLeech, aT, aL, aB, aR, bT, bL, bB, bR, Lt, Lb, Lf, Le, shaped, shapedAdds] =
        ReadRadialGore(A, B, aTopLeft, aBottomRight, bTopLeft, bBottomRight);
    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());

    // Left, the run on the fan's side: the zone's leech below A's end, else B. Right:
    // the zone's top up to B's end, else A.
    TopsailRun L = SeamOrBoundary(*panel, 1, NoPosition(bTopLeft, bBottomRight), B, nB, bCurved,
                                  BuilderReversed(BuilderHead(m_leechSide, aR != 0.0 ? Le * aR : Le)), m_rightCurved,
                                  IsLeech() ? std::optional(PanelEnums::EXCESS_LEECH) : std::nullopt);
    TopsailRun R = SeamOrBoundary(
        *panel, 3, NoPosition(aTopLeft, aBottomRight), A, nA, aCurved,
        BuilderReversed(BuilderHead(m_top, bT != 0.0 ? BuilderWhole(Lt * bT) : BuilderWhole(Lt))), IsHead() || m_topCurved,
        IsHead() ? PanelEnums::EXCESS_GAFF : PanelEnums::SEAM_WIDTH_CROSS_TOP);
    SetTopsailRuns(*panel, L, R);

    // The corner pieces closing the panel at the bottom or the luff.
    if (aL == 0.0 || bB == 0.0) {
        // The forward form sets the allowance even where its piece closes nothing.
        if (bL == 0.0 && aB != 0.0) {
            CloseTopsailCorner(*panel,
                               BuilderReversed(BuilderPiece(m_bottom, BuilderWhole(Lb * aB), bB != 0.0 ? BuilderWhole(Lb * bB) : BuilderWhole(Lb))),
                               L.points, R.points, shaped, shapedAdds);
            panel->SetSeamAssignment(2, FootOrBottom(IsFoot()));
        } else if (bL != 0.0) {
            CloseTopsailCorner(*panel, BuilderPiece(m_luffSide, BuilderWhole(Lf * bL), aL != 0.0 ? BuilderWhole(Lf * aL) : BuilderWhole(Lf)),
                               L.points, R.points, shaped, shapedAdds);
            panel->SetSeamAssignment(2, IsLuff() ? PanelEnums::EXCESS_LUFF : kNoWidthLuffPiece);
        }
    } else {
        Edge q = BuilderReversed(BuilderHead(m_bottom, Lb * bB));
        Edge m = BuilderReversed(BuilderHead(m_luffSide, Lf * aL));
        if (PinRoundCorner(q, m, L.points, R.points)) {
            panel->AddLeftPoints(BuilderData(q), BuilderCount(q));
            if (shapedAdds) {
                panel->AddRightPoints(BuilderData(m), BuilderCount(m), true);
            } else {
                Edge ends = BuilderEnds(m);
                panel->AddRightPoints(BuilderData(ends), BuilderCount(ends), true);
            }
            if (shaped)
                panel->AddZoneEdgePoints3d(BuilderData(m), BuilderCount(m), 2);
            panel->SetSeamAssignment(4, FootOrBottom(IsFoot()));
            panel->SetSeamAssignment(2, IsLuff() ? PanelEnums::EXCESS_LUFF : kNoWidthLuffPiece);
        }
    }

    MarkEdges(*panel, *this, IsLuff() && (aL != 0.0 || bL != 0.0 || aIsLuff), IsLeech() && bIsLeech);
    if (m_biSplit && IsLeech())
        panel->SetBiRight();
    // Both topsail forms lie on the surface turned as a forward fan's.
    return Developed(std::move(panel), sail, FanTurn(m_sail, true), m_isDrawing);
}

Panel2d* CSailZoneContents::build_new_radialaft_panel_topsail(Point3i* A, int nA, Point3i* B, int nB,
                                                              Point2d aTopLeft, Point2d aBottomRight,
                                                              Point2d bTopLeft, Point2d bBottomRight,
                                                              CBasicSail* sail, bool aCurved, bool bCurved)
{
    if (sail == nullptr)
        return nullptr;
    const auto [aIsLuff, bIsLeech, aT, aL, aB, aR, bT, bL, bB, bR, Lt, Lb, Lf, Le, shaped, shapedAdds] =
        ReadRadialGore(A, B, aTopLeft, aBottomRight, bTopLeft, bBottomRight);
    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());

    // Right, the run on the fan's side: the zone's luff below B's end, else A. Left: the
    // zone's top beyond A's end, else B.
    TopsailRun R = SeamOrBoundary(*panel, 3, NoPosition(aTopLeft, aBottomRight), A, nA, aCurved,
                                  BuilderReversed(BuilderHead(m_luffSide, bL != 0.0 ? BuilderWhole(Lf * bL) : BuilderWhole(Lf))), m_leftCurved,
                                  IsLuff() ? std::optional(PanelEnums::EXCESS_LUFF) : std::nullopt);
    TopsailRun L = SeamOrBoundary(*panel, 1, NoPosition(bTopLeft, bBottomRight), B, nB, bCurved,
                                  BuilderPiece(m_top, aT != 0.0 ? BuilderWhole(Lt * aT) : 0.0, BuilderWhole(Lt)), IsHead() || m_topCurved,
                                  IsHead() ? PanelEnums::EXCESS_GAFF : PanelEnums::SEAM_WIDTH_CROSS_TOP);
    SetTopsailRuns(*panel, L, R);

    // The corner pieces closing the panel at the bottom or the leech; a piece of a
    // single point closes nothing and sets no allowance.
    if (bR == 0.0 || aB == 0.0) {
        if (aR == 0.0 && bB != 0.0) {
            if (CloseTopsailCorner(*panel, BuilderReversed(BuilderPiece(m_bottom, BuilderWhole(Lb * aB), BuilderWhole(Lb * bB))), L.points,
                                   R.points, shaped, shapedAdds))
                panel->SetSeamAssignment(2, FootOrBottom(IsFoot()));
        } else if (aR != 0.0) {
            if (CloseTopsailCorner(*panel,
                                   BuilderReversed(BuilderPiece(m_leechSide, BuilderWhole(Le * aR), bR != 0.0 ? BuilderWhole(Le * bR) : BuilderWhole(Le))),
                                   L.points, R.points, shaped, shapedAdds))
                panel->SetSeamAssignment(2, IsLeech() ? PanelEnums::EXCESS_LEECH : kNoWidthLeechPiece);
        }
    } else {
        Edge e = BuilderReversed(BuilderHead(m_leechSide, Le * bR));
        Edge q = BuilderPiece(m_bottom, Lb * aB, Lb);
        if (PinRoundCorner(e, q, L.points, R.points)) {
            AddRadialPanelEndPointsLeft(panel.get(), BuilderData(e), BuilderCount(e), 4, true, false);
            panel->AddRightPoints(BuilderData(q), BuilderCount(q), true);
            panel->SetSeamAssignment(4, IsLeech() ? PanelEnums::EXCESS_LEECH : kNoWidthLeechPiece);
            panel->SetSeamAssignment(2, FootOrBottom(IsFoot()));
        }
    }

    return Developed(std::move(panel), sail, FanTurn(m_sail, true), m_isDrawing);
}

// ---- The plain radial panel.

Panel2d* CSailZoneContents::build_new_radial_panel(Point3i* A, int nA, Point3i* B, int nB, Point2d aTopLeft,
                                                   Point2d aBottomRight, Point2d bTopLeft, Point2d bBottomRight,
                                                   CBasicSail* sail, bool aCurved, bool bCurved)
{
    if (!TwoLines(sail, A, nA, B, nB))
        return nullptr;
    const auto [aIsLuff, bIsLeech, aT, aL, aB, aR, bT, bL, bB, bR, Lt, Lb, Lf, Le, shaped, shapedAdds] =
        ReadRadialGore(A, B, aTopLeft, aBottomRight, bTopLeft, bBottomRight);
    Edge a = BuilderGiven(A, nA);
    Edge b = BuilderGiven(B, nB);

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    if (aIsLuff)
        panel->SetLuff(true);

    // Left edge.
    if (aIsLuff && bL != 0.0) {
        Edge p = BuilderHead(a, BuilderLength(a) * bL);
        BuilderSetLeft(*panel, p, m_leftCurved);
    } else if (aL == 0.0) {
        BuilderSetLeft(*panel, a, aCurved);
    } else {
        BuilderSetLeft(*panel, a, aCurved);
        Edge p = BuilderPiece(m_luffSide, Lf * aL, bL != 0.0 ? Lf * bL : Lf);
        panel->AddLeftPoints(BuilderData(p), BuilderCount(p));
        panel->SetLuff(true);
    }

    // Right edge.
    if (bIsLeech)
        panel->SetLeech(true);
    if (bIsLeech && aR != 0.0) {
        // A boundary's own positions are 0: the leech from its start to the previous
        // seam's end, which is where the panel's leech side ends.
        Edge p = BuilderHead(b, BuilderLength(b) * aR);
        BuilderSetRight(*panel, p, bCurved);
    } else if (bR != 0.0) {
        BuilderSetRight(*panel, b, bCurved);
        Edge p = BuilderPiece(m_leechSide, Le * bR, Le);
        panel->AddRightPoints(BuilderData(p), BuilderCount(p), false);
        panel->SetLeech(true);
    } else if (aIsLuff) {
        std::reverse(b.begin(), b.end());
        panel->SetTopPoints(BuilderData(b), BuilderCount(b));
        panel->SetTopAsRight();
    } else {
        BuilderSetRight(*panel, b, bCurved);
    }

    // Shaped top.
    if (shaped) {
        const double s0 = Lt * aT;
        const double s1 = bIsLeech ? Lt : Lt * bT;
        Edge t = s0 != 0.0 || s1 != 0.0 ? BuilderPiece(m_top, s0, s1) : Edge();
        if (aL == 0.0 || bT == 0.0) {
            panel->SetTopPoints(BuilderData(t), BuilderCount(t));
        } else {
            std::reverse(t.begin(), t.end());
            panel->AddRightPoints(BuilderData(t), BuilderCount(t), true);
        }
    }

    // Bottom.
    const double s0 = bIsLeech && aB == 0.0 ? Lb : Lb * aB;
    const double s1 = bIsLeech || aIsLuff ? Lb : Lb * bB;
    Edge p = BuilderPiece(m_bottom, s0, s1);
    if (!p.empty() && (IsFoot() || shaped))
        panel->SetBottomPoints(BuilderData(p), BuilderCount(p));

    MarkEdges(*panel, *this, aIsLuff, bIsLeech);
    // A dhow's radial panels lie on the surface turned as an aft fan's.
    return Developed(std::move(panel), sail, sail->GetSailType() == CBasicSail::Dhow ? kBuilderQuarter : 0.0, m_isDrawing);
}
