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

int Count(const Edge& e) { return static_cast<int>(e.size()); }
Point3i* Data(Edge& e) { return e.empty() ? nullptr : e.data(); }

Edge Given(Point3i* pts, int n) { return pts != nullptr && n > 0 ? Edge(pts, pts + n) : Edge(); }

// The piece of an edge between two arc lengths.
Edge Piece(Edge& edge, double s0, double s1)
{
    if (edge.empty())
        return {};
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(edge.data(), Count(edge), s0, s1, m), m);
}

// The piece of an edge from its start to an arc length.
Edge Head(Edge& edge, double s)
{
    if (edge.empty())
        return {};
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(edge.data(), Count(edge), s, m), m);
}

double Length(Edge& e) { return e.empty() ? 0.0 : GeomUtil::SumLength(e.data(), Count(e)); }

Edge Ends(const Edge& e)
{
    if (e.empty())
        return {};
    return {e.front(), e.back()};
}

Edge Reversed(Edge e)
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

bool SpinType(const CBasicSail* sail)
{
    return sail != nullptr &&
           (sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym);
}

// A gore develops on the surface turned by alpha (a quarter turn for spinnaker types)
// and keeps that turn, so that later points are mapped on the same surface.
void DevelopOn(RadialPanel2d& panel, CBasicSail* sail, double alpha, bool drawing)
{
    panel.DevelopPanel(!drawing, sail->GetSurface(alpha), SpinType(sail), SpinType(sail));
    panel.SetSurfaceAlpha(alpha);
}

bool NoPosition(Point2d topLeft, Point2d bottomRight)
{
    return topLeft.x == 0.0 && topLeft.y == 0.0 && bottomRight.x == 0.0 && bottomRight.y == 0.0;
}

// A line given in place by the caller: reversed in the caller's array and in the copy.
void ReverseInPlace(Point3i* caller, int n, Edge& copy)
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
constexpr double kQuarter = modelunits::kPi / 4.0;

} // namespace

void CSailZoneContents::AddRadialPanelEndPointsLeft(RadialPanel2d* panel, Point3i* points, int n, int side,
                                                    bool endsOnly, bool whole)
{
    if (panel == nullptr || points == nullptr || n <= 0)
        return;
    if (whole || (m_zoneSeamsShaped && SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES)) {
        panel->AddLeftPoints(points, n);
        return;
    }
    if (endsOnly) {
        Point3i ends[2] = {points[0], points[n - 1]};
        panel->AddLeftPoints(ends, 2);
    }
    if (m_zoneSeamsShaped)
        panel->AddZoneEdgePoints3d(points, n, side);
}

void CSailZoneContents::AddRadialPanelEndPointsRight(RadialPanel2d* panel, Point3i* points, int n, int side,
                                                     bool endsOnly, bool whole)
{
    if (panel == nullptr || points == nullptr || n <= 0)
        return;
    if (whole || (m_zoneSeamsShaped && SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES)) {
        panel->AddRightPoints(points, n, side == 2);
        return;
    }
    if (endsOnly) {
        Point3i ends[2] = {points[0], points[n - 1]};
        panel->AddRightPoints(ends, 2, side == 2);
    }
    if (m_zoneSeamsShaped)
        panel->AddZoneEdgePoints3d(points, n, side);
}

// ---- The radial-forward panel: A the current seam (luff side), B the line before it.

Panel2d* CSailZoneContents::build_new_radialfwd_panel(Point3i* A, int nA, Point3i* B, int nB, Point2d aTopLeft,
                                                      Point2d aBottomRight, Point2d bTopLeft, Point2d bBottomRight,
                                                      CBasicSail* sail, bool aCurved, bool bCurved)
{
    // Without a luff side the zone closes at a point forward of the last line.
    if (sail != nullptr && (A == nullptr || nA <= 0) && m_luffSide.empty() && B != nullptr && nB > 0)
        return RadialFwdPanelToPoint(B, nB, bTopLeft, bBottomRight, sail, bCurved);
    // Without a leech side the zone closes at a point aft of the first line.
    if (sail != nullptr && (B == nullptr || nB <= 0) && m_leechSide.empty() && A != nullptr && nA > 0)
        return RadialPanelAftToPoint(A, nA, aTopLeft, aBottomRight, sail, aCurved, true);
    if (sail == nullptr || A == nullptr || B == nullptr || nA <= 0 || nB <= 0)
        return nullptr;
    const bool aIsLuff = A == Data(m_luffSide);
    const bool bIsLeech = B == Data(m_leechSide);
    const double aT = aTopLeft.x, aL = aTopLeft.y, aB = aBottomRight.x, aR = aBottomRight.y;
    const double bT = bTopLeft.x, bL = bTopLeft.y, bB = bBottomRight.x, bR = bBottomRight.y;
    const double Lt = m_topLength, Lb = m_bottomLength, Lf = m_luffLength, Le = m_leechLength;
    const bool shaped = m_zoneSeamsShaped;
    const bool shapedAdds = shaped && SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES;

    // Both lines start where they meet.
    if (A[0] != B[0] && A[nA - 1] == B[0])
        GeomUtil::Reverse(A, nA);
    Edge a = Given(A, nA);
    Edge b = Given(B, nB);
    // A spinnaker's fore-and-aft seam runs aft to forward here.
    if (SpinType(m_sail) && !aIsLuff && RunsAcross(a, false))
        ReverseInPlace(A, nA, a);

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    int u = 0;
    const auto appendLeft = [&](Edge piece) { panel->AddLeftPoints(Data(piece), Count(piece)); };

    // Left edge.
    if (aIsLuff && bL != 0.0) {
        Edge p = Head(a, Length(a) * bL);
        PinLast(p, b.back());
        if (shapedAdds) {
            panel->SetLeftPoints(Data(p), Count(p));
            u = Count(p);
        } else {
            if (shaped)
                panel->AddZoneEdgePoints3d(Data(p), Count(p), 1);
            Edge ends = Ends(p);
            panel->SetLeftPoints(Data(ends), Count(ends));
            u = 2;
        }
        if (m_leftCurved)
            panel->SetLeftCurved(true);
        panel->SetBiSplit(m_biSplit);
    } else if (aL == 0.0) {
        if (NoPosition(aTopLeft, aBottomRight)) {
            Edge ends = Ends(a);
            panel->SetLeftPoints(Data(ends), Count(ends));
            if (shaped)
                panel->AddZoneEdgePoints3d(Data(a), Count(a), 1);
        } else {
            panel->SetLeftPoints(Data(a), Count(a));
            if (aCurved)
                panel->SetLeftCurved(true);
        }
    } else if (bL == 0.0) {
        panel->SetLeftPoints(Data(a), Count(a));
        if (aL < 1.0) {
            Edge p = Piece(m_luffSide, Lf * aL, Lf);
            if (shapedAdds) {
                appendLeft(p);
            } else {
                appendLeft(Ends(p));
                panel->AddZoneEdgePoints3d(Data(p), Count(p), 4);
            }
        }
        if (aCurved)
            panel->SetLeftCurved(true);
        if (aL != 1.0)
            panel->SetBiSplit(m_biSplit);
    } else {
        panel->SetLeftPoints(Data(a), Count(a));
        Edge p = Piece(m_luffSide, Lf * aL, Lf * bL);
        PinFirst(p, a.back());
        PinLast(p, b.back());
        if (m_parentZone != nullptr && m_parentZone->IsRoot()) {
            appendLeft(Ends(p));
            panel->AddZoneEdgePoints3d(Data(p), Count(p), 4);
        } else {
            if (shapedAdds) {
                appendLeft(p);
            } else {
                if (shaped)
                    panel->AddZoneEdgePoints3d(Data(p), Count(p), 4);
                appendLeft(Ends(p));
            }
            if (aCurved)
                panel->SetLeftCurved(true);
            panel->SetBiSplit(m_biSplit);
        }
    }

    // Right edge.
    bool topDone = false;
    const bool bTopAsRight = aIsLuff && aL == 0.0 && bL != 0.0 && bT == 0.0;
    if (bIsLeech && aR != 0.0) {
        Edge r = Piece(b, Length(b) * aR, Length(b));
        PinFirst(r, a.front());
        panel->SetRightPoints(Data(r), Count(r));
        if (m_rightCurved)
            panel->SetRightCurved(true);
    } else if (bR != 0.0 && aR != 0.0) {
        panel->SetRightPoints(Data(b), Count(b));
        if (bCurved)
            panel->SetRightCurved(true);
        if (std::fabs(bR - aR) > kSameLeechEnd) {
            Edge r = Piece(m_leechSide, Le * aR, Le * bR);
            if (!r.empty()) {
                const double toFirst = Point3d(r.front() - a.front()).norm();
                const double toLast = Point3d(r.front() - a.back()).norm();
                r.front() = toFirst <= toLast ? a.front() : a.back();
            }
            PinLast(r, b.front());
            panel->AddLeechExtra(Data(r), Count(r));
            if (!panel->GetBiSplit())
                panel->SetBiSplit(m_biSplit && !IsLeech());
        }
    } else if (aIsLuff && aL == 0.0 && bL == 0.0 && bT != 0.0) {
        Edge t = Head(m_top, Lt * bT);
        if (!t.empty()) {
            PinFirst(t, a.back());
            PinLast(t, b.back());
        }
        appendLeft(t);
        u += Count(t);
        ReverseInPlace(B, nB, b);
        panel->SetTopPoints(Data(b), Count(b));
        topDone = true;
        if (bR > 0.0) {
            Edge r = Ends(Head(m_leechSide, Le * bR));
            panel->SetRightPoints(Data(r), Count(r));
        }
        if (bCurved)
            panel->SetRightCurved(true);
        panel->SetLeech(IsLeech());
        panel->SetLuffLeft(IsLuff());
        panel->SetExtraIsZoneTop(!IsHead());
        panel->SetBiSplit(m_biSplit);
    } else if (bR != 0.0) {
        if (bTopAsRight) {
            ReverseInPlace(B, nB, b);
            panel->SetTopPoints(Data(b), Count(b));
            panel->SetTopAsRight();
            Edge r = Head(m_leechSide, Le * bR);
            panel->SetRightPoints(Data(r), Count(r));
            if (bCurved)
                panel->SetRightCurved(true);
            panel->SetLeech(IsLeech());
            panel->SetBiSplit(m_biSplit);
        } else {
            panel->SetRightPoints(Data(b), Count(b));
            if (bCurved)
                panel->SetRightCurved(true);
            Edge r = Head(m_leechSide, Le * bR);
            PinLast(r, b.front());
            panel->AddLeechExtra(Data(r), Count(r));
        }
    } else if (bTopAsRight) {
        ReverseInPlace(B, nB, b);
        panel->SetTopPoints(Data(b), Count(b));
        panel->SetTopAsRight();
    } else {
        panel->SetRightPoints(Data(b), Count(b));
        if (bCurved)
            panel->SetRightCurved(true);
    }

    // Bottom edge.
    const double s0 = Lb * aB;
    const double s1 = bB != 0.0 ? Lb * bB : (aIsLuff || aB != 0.0 ? Lb : 0.0);
    if (s0 != 0.0 || s1 != 0.0) {
        Edge p = Piece(m_bottom, s0, s1);
        // The luff panel's bottom takes as many points as its sides so that the strip
        // between them keeps its rows.
        const int rows = u + nB - 1;
        if (p.size() > 2 && aIsLuff && rows >= 2)
            GeomUtil::Interpolate(p, rows);
        if (bB > 0.0 && bB < 1.0)
            PinLast(p, b.front().x > b.back().x ? b.front() : b.back());
        panel->SetBottomPoints(Data(p), Count(p));
    }

    // Head.
    if (IsHead() && bIsLeech && aL != 0.0 && bL == 0.0 && m_top.size() >= 2) {
        Edge t = m_top;
        GeomUtil::Interpolate(t, 5);
        std::reverse(t.begin(), t.end());
        panel->AddRightPoints(Data(t), Count(t), true);
    }

    // Shaped top.
    if (!topDone && shaped && (aT != 0.0 || bT != 0.0) &&
        (m_parentZone == nullptr || !m_parentZone->GetHasFlattenedTopEdge())) {
        Edge t = Piece(m_top, Lt * aT, bT != 0.0 ? Lt * bT : Lt);
        if (t.size() > 2) {
            if (aT > 0.0)
                t.front() = a.back();
            if (bT > 0.0)
                t.back() = b.back();
            std::reverse(t.begin(), t.end());
            if (SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES || (aL > 0.0 && aL < 1.0))
                panel->AddRightPoints(Data(t), Count(t), true);
            else
                panel->AddZoneEdgePoints3d(Data(t), Count(t), 2);
        }
    }

    // Border flags.
    if (IsFoot())
        panel->SetFoot(true);
    if (IsHead())
        panel->SetHead(true);
    if (IsLuff() && (aL != 0.0 || bL != 0.0 || aIsLuff))
        panel->SetLuff(true);
    if (IsLeech() && bIsLeech)
        panel->SetLeech(true);
    if (m_biSplit && IsLeech())
        panel->SetBiRight();

    const double alpha = SpinType(m_sail) ? -kQuarter : 0.0;
    DevelopOn(*panel, sail, alpha, m_isDrawing);
    return panel.release();
}

// ---- The radial-aft panel: A the line before (luff side), B the current seam.

Panel2d* CSailZoneContents::build_new_radialaft_panel(Point3i* A, int nA, Point3i** Bref, int& nB,
                                                      Point2d aTopLeft, Point2d aBottomRight, Point2d bTopLeft,
                                                      Point2d bBottomRight, CBasicSail* sail, bool aCurved,
                                                      bool bCurved)
{
    Point3i* B = Bref != nullptr ? *Bref : nullptr;
    // Without a leech side the zone closes at a point aft of the last line.
    if (sail != nullptr && (B == nullptr || nB <= 0) && m_leechSide.empty() && A != nullptr && nA > 0)
        return RadialPanelAftToPoint(A, nA, aTopLeft, aBottomRight, sail, aCurved, false);
    if (sail == nullptr || A == nullptr || B == nullptr || nA <= 0 || nB <= 0)
        return nullptr;
    const bool aIsLuff = A == Data(m_luffSide);
    const bool bIsLeech = B == Data(m_leechSide);
    const double aT = aTopLeft.x, aL = aTopLeft.y, aB = aBottomRight.x, aR = aBottomRight.y;
    const double bT = bTopLeft.x, bL = bTopLeft.y, bB = bBottomRight.x, bR = bBottomRight.y;
    const double Lt = m_topLength, Lb = m_bottomLength, Lf = m_luffLength, Le = m_leechLength;
    const bool shaped = m_zoneSeamsShaped;
    const bool shapedAdds = shaped && SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES;

    if (A[0] != B[0] && A[0] == B[nB - 1])
        GeomUtil::Reverse(B, nB);
    Edge a = Given(A, nA);
    Edge b = Given(B, nB);
    // A spinnaker's fore-and-aft seam runs forward to aft here.
    if (SpinType(m_sail) && !bIsLeech && RunsAcross(b, true))
        ReverseInPlace(B, nB, b);

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    const auto appendRight = [&](Edge piece) { panel->AddRightPoints(Data(piece), Count(piece), false); };

    // Left edge.
    if (aIsLuff && bL != 0.0) {
        Edge p = Piece(a, Length(a) * bL, Length(a));
        PinFirst(p, b.front());
        panel->SetLeftPoints(Data(p), Count(p));
        if (m_leftCurved)
            panel->SetLeftCurved(true);
    } else {
        panel->SetLeftPoints(Data(a), Count(a));
        if (aCurved)
            panel->SetLeftCurved(true);
        if (aL != 0.0 && bL != 0.0) {
            Edge p = Piece(m_luffSide, Lf * bL, Lf * aL);
            if (aL == bL) {
                panel->AddLeftPoints(Data(p), Count(p));
            } else {
                PinFirst(p, b.front());
                panel->AddLuffExtra(Data(p), Count(p));
            }
        } else if (aL != 0.0) {
            Edge p = Head(m_luffSide, Lf * aL);
            panel->AddLuffExtra(Data(p), Count(p));
        }
    }

    // Right edge.
    if (bIsLeech && aR != 0.0) {
        Edge p = Head(b, Length(b) * aR);
        PinLast(p, a.back());
        if (shaped) {
            if (SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES) {
                panel->SetRightPoints(Data(p), Count(p));
                if (bCurved)
                    panel->SetRightCurved(true);
            } else {
                panel->AddZoneEdgePoints3d(Data(p), Count(p), 2);
            }
        }
        panel->SetBiSplit(true);
        panel->SetTopEdgeIsZoneRight(true);
    } else if (bR == 0.0) {
        panel->SetRightPoints(Data(b), Count(b));
        if (bCurved)
            panel->SetRightCurved(true);
    } else if (aR == 0.0) {
        panel->SetRightPoints(Data(b), Count(b));
        if (bR < 1.0) {
            Edge p = Piece(m_leechSide, Le * bR, Le);
            PinFirst(p, b.back());
            if (shapedAdds) {
                appendRight(p);
                if (bCurved)
                    panel->SetRightCurved(true);
            } else {
                if (shaped)
                    panel->AddZoneEdgePoints3d(Data(p), Count(p), 4);
                appendRight(Ends(p));
            }
            panel->SetBiSplit(true);
        }
    } else {
        panel->SetRightPoints(Data(b), Count(b));
        Edge p = Piece(m_leechSide, Le * bR, Le * aR);
        PinFirst(p, b.back());
        PinLast(p, a.back());
        if (shapedAdds) {
            appendRight(p);
            if (bCurved)
                panel->SetRightCurved(true);
        } else if (shaped) {
            panel->AddZoneEdgePoints3d(Data(p), Count(p), 2);
        }
        panel->SetBiSplit(true);
        panel->SetTopEdgeIsZoneRight(true);
    }

    // Bottom edge.
    const double s0 = Lb * aB;
    const double s1 = bIsLeech && bB == 0.0 ? Lb : Lb * bB;
    if (s0 != 0.0 || s1 != 0.0) {
        Edge p = Piece(m_bottom, s0, s1);
        if (p.size() > 2) {
            if (aL == 0.0)
                p.front() = a.front();
            if (bB != 0.0)
                p.back() = b.front();
            panel->SetBottomPoints(Data(p), Count(p));
        }
    }

    // Shaped top.
    if (shaped && (aT != 0.0 || bT != 0.0) && (m_parentZone == nullptr || !m_parentZone->GetHasFlattenedTopEdge())) {
        Edge t = Piece(m_top, Lt * aT, bT != 0.0 ? Lt * bT : Lt);
        if (t.size() > 2) {
            t.front() = a.back();
            if (bT > 0.0)
                t.back() = b.back();
            if (SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES || (bR > 0.0 && bR < 1.0))
                panel->SetTopPoints(Data(t), Count(t));
            else
                panel->AddZoneEdgePoints3d(Data(t), Count(t), 2);
        }
    }

    if (aIsLuff && IsLuff())
        panel->SetLuff(true);
    if (IsFoot())
        panel->SetFoot(true);
    if (IsHead())
        panel->SetHead(true);

    const double alpha = SpinType(m_sail) ? kQuarter : 0.0;
    DevelopOn(*panel, sail, alpha, m_isDrawing);
    return panel.release();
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

} // namespace

Panel2d* CSailZoneContents::RadialPanelAftToPoint(Point3i* A, int nA, Point2d aTopLeft, Point2d aBottomRight,
                                                  CBasicSail* sail, bool aCurved, bool forward)
{
    const bool aIsLuff = A == Data(m_luffSide);
    if (forward && !aIsLuff && aTopLeft.x == 0.0 && aTopLeft.y != 0.0 && aBottomRight.x == 0.0)
        return RadialFwdPanelFromPointToLuff(A, nA, aTopLeft.y, sail, aCurved);
    if (!aIsLuff && !RunsBottomToTop(aTopLeft, aBottomRight))
        return nullptr;
    const double aT = aTopLeft.x, aB = aBottomRight.x;
    const double Lt = m_topLength, Lb = m_bottomLength;
    // Beyond the line: the bottom from its lower end on to the point, the top from the
    // point back to its upper end.
    // A forward fan's corner is the bottom's end, an aft fan's its start.
    Edge bottom = Piece(m_bottom, aB != 0.0 || !forward ? Lb * aB : Lb, Lb);
    Edge top = Reversed(Piece(m_top, Lt * aT, Lt));
    if (bottom.size() < 2 && top.size() < 2)
        return nullptr;
    Edge a = StartingNear(Given(A, nA), !bottom.empty() ? bottom.front() : top.front());
    if (a.size() < 2)
        return nullptr;
    PinFirst(bottom, a.front());
    PinLast(top, a.back());
    if (bottom.size() >= 2 && !top.empty())
        top.front() = bottom.back();

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    panel->SetLeftPoints(Data(a), Count(a));
    if (aIsLuff ? m_leftCurved : aCurved)
        panel->SetLeftCurved(true);
    if (bottom.size() >= 2) {
        panel->SetBottomPoints(Data(bottom), Count(bottom));
        if (top.size() >= 2)
            panel->AddRightPoints(Data(top), Count(top), true);
    } else {
        panel->SetRightPoints(Data(top), Count(top));
    }
    if (aIsLuff && IsLuff())
        panel->SetLuff(true);
    if (IsFoot())
        panel->SetFoot(true);
    if (IsHead())
        panel->SetHead(true);

    const double alpha = SpinType(m_sail) ? (forward ? -kQuarter : kQuarter) : 0.0;
    DevelopOn(*panel, sail, alpha, m_isDrawing);
    return panel.release();
}

// The first gore of a forward fan whose corner is the top's end: the seam runs from the
// corner to the luff, and the gore is closed by the luff above the seam and the top
// from the luff back to the corner.
Panel2d* CSailZoneContents::RadialFwdPanelFromPointToLuff(Point3i* A, int nA, double aL, CBasicSail* sail,
                                                          bool aCurved)
{
    Edge top = m_top;
    if (top.size() < 2 || m_luffSide.size() < 2)
        return nullptr;
    Edge a = Given(A, nA);
    if (a.size() < 2)
        return nullptr;
    // The top turned to start at the corner, where the seam starts.
    if (Point3d(top.back() - a.front()).norm() < Point3d(top.front() - a.front()).norm())
        std::reverse(top.begin(), top.end());
    Edge luff = Piece(m_luffSide, m_luffLength * aL, m_luffLength);
    if (luff.size() < 2)
        return nullptr;
    PinFirst(luff, a.back());
    PinLast(luff, top.back());
    top.front() = a.front();

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    panel->SetLeftPoints(Data(a), Count(a));
    Edge ends = Ends(luff);
    panel->AddLeftPoints(Data(ends), Count(ends));
    if (m_zoneSeamsShaped)
        panel->AddZoneEdgePoints3d(Data(luff), Count(luff), 4);
    if (aCurved)
        panel->SetLeftCurved(true);
    panel->SetRightPoints(Data(top), Count(top));
    if (IsLuff())
        panel->SetLuff(true);
    if (IsFoot())
        panel->SetFoot(true);
    if (IsHead())
        panel->SetHead(true);

    const double alpha = SpinType(m_sail) ? -kQuarter : 0.0;
    DevelopOn(*panel, sail, alpha, m_isDrawing);
    return panel.release();
}

Panel2d* CSailZoneContents::RadialFwdPanelToPoint(Point3i* B, int nB, Point2d bTopLeft, Point2d bBottomRight,
                                                  CBasicSail* sail, bool bCurved)
{
    const bool bIsLeech = B == Data(m_leechSide);
    if (!bIsLeech && !RunsBottomToTop(bTopLeft, bBottomRight))
        return nullptr;
    const double bT = bTopLeft.x, bB = bBottomRight.x;
    const double Lt = m_topLength, Lb = m_bottomLength;
    // Forward of the line: the top and the bottom from the point to its two ends (a
    // seam on the bottom edge's end, or the leech, takes all of them).
    Edge top = Piece(m_top, 0.0, bT != 0.0 ? Lt * bT : Lt);
    Edge bottom = Piece(m_bottom, 0.0, bB != 0.0 ? Lb * bB : Lb);
    if (bottom.size() < 2 && top.size() < 2)
        return nullptr;
    Edge b = StartingNear(Given(B, nB), !bottom.empty() ? bottom.back() : top.back());
    if (b.size() < 2)
        return nullptr;
    PinLast(bottom, b.front());
    PinLast(top, b.back());
    if (bottom.size() >= 2 && !top.empty())
        top.front() = bottom.front();

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    if (top.size() >= 2) {
        panel->SetLeftPoints(Data(top), Count(top));
        if (IsHead() || m_topCurved)
            panel->SetLeftCurved(true);
        panel->SetRightPoints(Data(b), Count(b));
        if (bottom.size() >= 2)
            panel->SetBottomPoints(Data(bottom), Count(bottom));
    } else {
        // A line reaching the point on the top: the bottom and the line, both from the
        // point.
        panel->SetLeftPoints(Data(bottom), Count(bottom));
        Edge back = Reversed(b);
        panel->SetRightPoints(Data(back), Count(back));
    }
    if (bIsLeech ? m_rightCurved : bCurved)
        panel->SetRightCurved(true);
    if (IsFoot())
        panel->SetFoot(true);
    if (IsHead())
        panel->SetHead(true);
    if (IsLeech() && bIsLeech)
        panel->SetLeech(true);

    const double alpha = SpinType(m_sail) ? -kQuarter : 0.0;
    DevelopOn(*panel, sail, alpha, m_isDrawing);
    return panel.release();
}

// ---- A gaff topsail's radial panels. Their arc lengths are whole model units, and
// ---- they work on copies of the lines given. Both forms lay the gore between two runs
// ---- from the fan's corner and close it at the bottom or the far side; aft and forward
// ---- mirror each other, and only the pieces they take from the zone's edges differ.

namespace {

double Whole(double s) { return static_cast<double>(modelunits::truncate(s)); }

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
        return {Given(line, n), lineCurved};
    }
    if (boundaryAssignment)
        panel.SetSeamAssignment(key, *boundaryAssignment);
    return {std::move(boundaryPiece), boundaryCurved};
}

void SetTopsailRuns(RadialPanel2d& panel, TopsailRun& left, TopsailRun& right)
{
    if (left.points.empty() || right.points.empty())
        return;
    panel.SetLeftPoints(Data(left.points), Count(left.points));
    panel.SetRightPoints(Data(right.points), Count(right.points));
    panel.SetLeftCurved(left.curved);
    panel.SetRightCurved(right.curved);
}

// The corner piece closing the gore from the left run's end to the right run's; it
// becomes part of the left edge only when shaped zone seams add triangles, else a
// shaped zone keeps it as the zone's top-side edge.
void CloseTopsailCorner(RadialPanel2d& panel, Edge p, const Edge& left, const Edge& right, bool shaped, bool adds)
{
    if (!left.empty())
        p.front() = left.back();
    if (!right.empty())
        p.back() = right.back();
    if (!shaped)
        return;
    if (adds)
        panel.AddLeftPoints(Data(p), Count(p));
    else
        panel.AddZoneEdgePoints3d(Data(p), Count(p), 2);
}

Assignment FootOrBottom(bool foot) { return foot ? PanelEnums::EXCESS_FOOT : PanelEnums::SEAM_WIDTH_CROSS_BOTTOM; }

} // namespace

void CSailZoneContents::DevelopTopsailPanel(RadialPanel2d& panel, CBasicSail* sail) const
{
    // Both topsail forms lie on the surface turned back a quarter for spinnaker types.
    const double alpha = SpinType(m_sail) ? -kQuarter : 0.0;
    DevelopOn(panel, sail, alpha, m_isDrawing);
}

Panel2d* CSailZoneContents::build_new_radialfwd_panel_topsail(Point3i* A, int nA, Point3i* B, int nB,
                                                              Point2d aTopLeft, Point2d aBottomRight,
                                                              Point2d bTopLeft, Point2d bBottomRight,
                                                              CBasicSail* sail, bool aCurved, bool bCurved)
{
    if (sail == nullptr)
        return nullptr;
    const bool aIsLuff = A != nullptr && A == Data(m_luffSide);
    const bool bIsLeech = B != nullptr && B == Data(m_leechSide);
    const double aL = aTopLeft.y, aB = aBottomRight.x, aR = aBottomRight.y;
    const double bT = bTopLeft.x, bL = bTopLeft.y, bB = bBottomRight.x;
    const double Lt = m_topLength, Lb = m_bottomLength, Lf = m_luffLength, Le = m_leechLength;
    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());

    // Left, the run on the fan's side: the zone's leech below A's end, else B. Right:
    // the zone's top up to B's end, else A.
    TopsailRun L = SeamOrBoundary(*panel, 1, NoPosition(bTopLeft, bBottomRight), B, nB, bCurved,
                                  Reversed(Head(m_leechSide, aR != 0.0 ? Le * aR : Le)), m_rightCurved,
                                  IsLeech() ? std::optional(PanelEnums::EXCESS_LEECH) : std::nullopt);
    TopsailRun R = SeamOrBoundary(
        *panel, 3, NoPosition(aTopLeft, aBottomRight), A, nA, aCurved,
        Reversed(Head(m_top, bT != 0.0 ? Whole(Lt * bT) : Whole(Lt))), IsHead() || m_topCurved,
        IsHead() ? PanelEnums::EXCESS_GAFF : PanelEnums::SEAM_WIDTH_CROSS_TOP);
    SetTopsailRuns(*panel, L, R);

    // The corner pieces closing the panel at the bottom or the luff.
    if (aL == 0.0 || bB == 0.0) {
        if (bL == 0.0 && aB != 0.0) {
            Edge p = Reversed(Piece(m_bottom, Whole(Lb * aB), bB != 0.0 ? Whole(Lb * bB) : Whole(Lb)));
            if (p.size() > 1)
                CloseTopsailCorner(*panel, std::move(p), L.points, R.points, m_zoneSeamsShaped,
                                   SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES);
            panel->SetSeamAssignment(2, FootOrBottom(IsFoot()));
        } else if (bL != 0.0) {
            Edge p = Piece(m_luffSide, Whole(Lf * bL), aL != 0.0 ? Whole(Lf * aL) : Whole(Lf));
            if (p.size() > 1)
                CloseTopsailCorner(*panel, std::move(p), L.points, R.points, m_zoneSeamsShaped,
                                   SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES);
            panel->SetSeamAssignment(2, IsLuff() ? PanelEnums::EXCESS_LUFF : kNoWidthLuffPiece);
        }
    } else {
        Edge q = Reversed(Head(m_bottom, Lb * bB));
        Edge m = Reversed(Head(m_luffSide, Lf * aL));
        if (q.size() > 1 && m.size() > 1) {
            if (!L.points.empty())
                q.front() = L.points.back();
            q.back() = m.back();
            if (!R.points.empty())
                m.front() = R.points.back();
            panel->AddLeftPoints(Data(q), Count(q));
            if (m_zoneSeamsShaped && SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES) {
                panel->AddRightPoints(Data(m), Count(m), true);
            } else {
                Edge ends = Ends(m);
                panel->AddRightPoints(Data(ends), Count(ends), true);
            }
            if (m_zoneSeamsShaped)
                panel->AddZoneEdgePoints3d(Data(m), Count(m), 2);
            panel->SetSeamAssignment(4, FootOrBottom(IsFoot()));
            panel->SetSeamAssignment(2, IsLuff() ? PanelEnums::EXCESS_LUFF : kNoWidthLuffPiece);
        }
    }

    if (IsFoot())
        panel->SetFoot(true);
    if (IsHead())
        panel->SetHead(true);
    if (m_biSplit && IsLeech())
        panel->SetBiRight();
    if (IsLuff() && (aL != 0.0 || bL != 0.0 || aIsLuff))
        panel->SetLuff(true);
    if (IsLeech() && bIsLeech)
        panel->SetLeech(true);

    DevelopTopsailPanel(*panel, sail);
    return panel.release();
}

Panel2d* CSailZoneContents::build_new_radialaft_panel_topsail(Point3i* A, int nA, Point3i* B, int nB,
                                                              Point2d aTopLeft, Point2d aBottomRight,
                                                              Point2d bTopLeft, Point2d bBottomRight,
                                                              CBasicSail* sail, bool aCurved, bool bCurved)
{
    if (sail == nullptr)
        return nullptr;
    const double aT = aTopLeft.x, aB = aBottomRight.x, aR = aBottomRight.y;
    const double bL = bTopLeft.y, bB = bBottomRight.x, bR = bBottomRight.y;
    const double Lt = m_topLength, Lb = m_bottomLength, Lf = m_luffLength, Le = m_leechLength;
    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());

    // Right, the run on the fan's side: the zone's luff below B's end, else A. Left: the
    // zone's top beyond A's end, else B.
    TopsailRun R = SeamOrBoundary(*panel, 3, NoPosition(aTopLeft, aBottomRight), A, nA, aCurved,
                                  Reversed(Head(m_luffSide, bL != 0.0 ? Whole(Lf * bL) : Whole(Lf))), m_leftCurved,
                                  IsLuff() ? std::optional(PanelEnums::EXCESS_LUFF) : std::nullopt);
    TopsailRun L = SeamOrBoundary(*panel, 1, NoPosition(bTopLeft, bBottomRight), B, nB, bCurved,
                                  Piece(m_top, aT != 0.0 ? Whole(Lt * aT) : 0.0, Whole(Lt)), IsHead() || m_topCurved,
                                  IsHead() ? PanelEnums::EXCESS_GAFF : PanelEnums::SEAM_WIDTH_CROSS_TOP);
    SetTopsailRuns(*panel, L, R);

    // The corner pieces closing the panel at the bottom or the leech; a piece of a
    // single point closes nothing and sets no allowance.
    if (bR == 0.0 || aB == 0.0) {
        if (aR == 0.0 && bB != 0.0) {
            Edge p = Piece(m_bottom, Whole(Lb * aB), Whole(Lb * bB));
            if (p.size() >= 2) {
                CloseTopsailCorner(*panel, Reversed(std::move(p)), L.points, R.points, m_zoneSeamsShaped,
                                   SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES);
                panel->SetSeamAssignment(2, FootOrBottom(IsFoot()));
            }
        } else if (aR != 0.0) {
            Edge p = Piece(m_leechSide, Whole(Le * aR), bR != 0.0 ? Whole(Le * bR) : Whole(Le));
            if (p.size() >= 2) {
                CloseTopsailCorner(*panel, Reversed(std::move(p)), L.points, R.points, m_zoneSeamsShaped,
                                   SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES);
                panel->SetSeamAssignment(2, IsLeech() ? PanelEnums::EXCESS_LEECH : kNoWidthLeechPiece);
            }
        }
    } else {
        Edge e = Reversed(Head(m_leechSide, Le * bR));
        Edge q = Piece(m_bottom, Lb * aB, Lb);
        if (e.size() > 1 && q.size() > 1) {
            if (!L.points.empty())
                e.front() = L.points.back();
            e.back() = q.back();
            if (!R.points.empty())
                q.front() = R.points.back();
            AddRadialPanelEndPointsLeft(panel.get(), Data(e), Count(e), 4, true, false);
            panel->AddRightPoints(Data(q), Count(q), true);
            panel->SetSeamAssignment(4, IsLeech() ? PanelEnums::EXCESS_LEECH : kNoWidthLeechPiece);
            panel->SetSeamAssignment(2, FootOrBottom(IsFoot()));
        }
    }

    DevelopTopsailPanel(*panel, sail);
    return panel.release();
}

// ---- The plain radial panel.

Panel2d* CSailZoneContents::build_new_radial_panel(Point3i* A, int nA, Point3i* B, int nB, Point2d aTopLeft,
                                                   Point2d aBottomRight, Point2d bTopLeft, Point2d bBottomRight,
                                                   CBasicSail* sail, bool aCurved, bool bCurved)
{
    if (sail == nullptr || A == nullptr || B == nullptr || nA <= 0 || nB <= 0)
        return nullptr;
    const bool aIsLuff = A == Data(m_luffSide);
    const bool bIsLeech = B == Data(m_leechSide);
    const double aT = aTopLeft.x, aL = aTopLeft.y, aB = aBottomRight.x, aR = aBottomRight.y;
    const double bT = bTopLeft.x, bL = bTopLeft.y, bB = bBottomRight.x, bR = bBottomRight.y;
    const double Lt = m_topLength, Lb = m_bottomLength, Lf = m_luffLength, Le = m_leechLength;
    Edge a = Given(A, nA);
    Edge b = Given(B, nB);

    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    if (aIsLuff)
        panel->SetLuff(true);

    // Left edge.
    if (aIsLuff && bL != 0.0) {
        Edge p = Head(a, Length(a) * bL);
        panel->SetLeftPoints(Data(p), Count(p));
        if (m_leftCurved)
            panel->SetLeftCurved(true);
    } else if (aL == 0.0) {
        panel->SetLeftPoints(Data(a), Count(a));
        if (aCurved)
            panel->SetLeftCurved(true);
    } else {
        panel->SetLeftPoints(Data(a), Count(a));
        Edge p = Piece(m_luffSide, Lf * aL, bL != 0.0 ? Lf * bL : Lf);
        panel->AddLeftPoints(Data(p), Count(p));
        if (aCurved)
            panel->SetLeftCurved(true);
        panel->SetLuff(true);
    }

    // Right edge.
    if (bIsLeech)
        panel->SetLeech(true);
    if (bIsLeech && aR != 0.0) {
        // A boundary's own positions are 0: the leech from its start to the previous
        // seam's end, which is where the panel's leech side ends.
        Edge p = Head(b, Length(b) * aR);
        panel->SetRightPoints(Data(p), Count(p));
        if (bCurved)
            panel->SetRightCurved(true);
    } else if (bR != 0.0) {
        panel->SetRightPoints(Data(b), Count(b));
        Edge p = Piece(m_leechSide, Le * bR, Le);
        panel->AddRightPoints(Data(p), Count(p), false);
        if (bCurved)
            panel->SetRightCurved(true);
        panel->SetLeech(true);
    } else if (aIsLuff) {
        std::reverse(b.begin(), b.end());
        panel->SetTopPoints(Data(b), Count(b));
        panel->SetTopAsRight();
    } else {
        panel->SetRightPoints(Data(b), Count(b));
        if (bCurved)
            panel->SetRightCurved(true);
    }

    // Shaped top.
    if (m_zoneSeamsShaped) {
        const double s0 = Lt * aT;
        const double s1 = bIsLeech ? Lt : Lt * bT;
        Edge t = s0 != 0.0 || s1 != 0.0 ? Piece(m_top, s0, s1) : Edge();
        if (aL == 0.0 || bT == 0.0) {
            panel->SetTopPoints(Data(t), Count(t));
        } else {
            std::reverse(t.begin(), t.end());
            panel->AddRightPoints(Data(t), Count(t), true);
        }
    }

    // Bottom.
    const double s0 = bIsLeech && aB == 0.0 ? Lb : Lb * aB;
    const double s1 = bIsLeech || aIsLuff ? Lb : Lb * bB;
    Edge p = Piece(m_bottom, s0, s1);
    if (!p.empty() && (IsFoot() || m_zoneSeamsShaped))
        panel->SetBottomPoints(Data(p), Count(p));

    if (aIsLuff)
        panel->SetLuff(true);
    if (bIsLeech)
        panel->SetLeech(true);
    if (IsFoot())
        panel->SetFoot(true);
    if (IsHead())
        panel->SetHead(true);

    const double alpha = sail->GetSailType() == CBasicSail::Dhow ? kQuarter : 0.0;
    DevelopOn(*panel, sail, alpha, m_isDrawing);
    return panel.release();
}
