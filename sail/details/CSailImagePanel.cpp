// The panel that encloses a picture with a margin: its corners moved onto the sail's
// edges and corners where the picture reaches past them, its edges along the sail's
// edges or over the surface, developed flat and aligned. With it the surface queries
// the picture lays itself with.
#include "sail/details/CSailImage.h"

#include "cutting/panels/ImagePanel2d.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/detail/PanelStrip.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// 100 mm of margin round the picture.
constexpr int kMargin = 10000;
// A picture turned further than this gets an axis-aligned panel, 1 m longer fore and aft.
constexpr double kTurnedFar = 0.7853981633974475;
constexpr int kTurnedReach = 100000;
// The asymmetric's turned surfaces, by their keys.
constexpr double kLuffSideSurface = 0.7853981633974475;
constexpr double kLeechSideSurface = -0.7853981633974475;
// Edge points closer than 0.1 mm to the one before are dropped; a geodesic whose
// first point lies this close to its far end is turned round.
constexpr int kNearPoint = 10;
constexpr double kEndMatch = 10.0;
constexpr double kGeodesicPower = 1.0;

using Points = std::vector<Point3i>;

// Takes over a new[] array and frees it on return, also when the count is 0. The count is a
// reference because callers pass it beside the very call that sets it: it is read only in the
// body, once that call has finished.
Points Owned(Point3i* raw, const int& n)
{
    std::unique_ptr<Point3i[]> owned(raw);
    return owned && n > 0 ? Points(owned.get(), owned.get() + n) : Points();
}

// An asymmetric's point between its middle curve and the edge point at its height lies
// on a blend of the main and the turned surface by how far out it is; beyond the edge
// on the turned surface, inside the middle on the main one.
bool BlendedOffset(CBasicSail& sail, const Point3i& edge, double turnedKey, Point3i& p)
{
    const Point3i M = sail.GetMaxBCurve().GetPointAtZ(p.z);
    SailSurface& main = sail.GetSurface(0);
    SailSurface& turned = sail.GetSurface(turnedKey);
    // 0 on the middle curve and 1 on the edge, whichever side the edge lies, since both
    // differences change sign together. With the middle at 1000, the edge at -1000 and the point
    // at 0, t is 0.5.
    const double t = static_cast<double>(p.x - M.x) / (edge.x - M.x);
    if (t > 0.0 && t < 1.0) {
        // Each surface moves its own copy, so a failure on either leaves p as it was.
        Point3i onTurned = p;
        Point3i onMain = p;
        if (!turned.GetOffset(onTurned) || !main.GetOffset(onMain))
            return false;
        p = Point3i(Point3d(onTurned) * t + Point3d(onMain) * (1.0 - t));
        main.GetOffset(p);
        return true;
    }
    if (t >= 1.0)
        return turned.GetOffset(p);
    if (t <= 0.0)
        return main.GetOffset(p);
    // Reached only when t is not a number: the edge and the middle curve share an x and the point
    // has it too, which divides 0 by 0.
    return false;
}

} // namespace

// Width and height are half extents, measured from the centre. The panel returned still belongs to
// the picture and is gone after the next build; it is null when no strip could be formed.
ImagePanel2d* CSailImage::BuildTranslationPanel(CBasicSail* sail, Point3i centre, int width, int height)
{
    m_centre = centre;
    m_widthAbs = width;
    m_heightAbs = height;
    m_sail = sail;
    genEnclosingPanel(sail);
    return m_translationPanel.get();
}

bool CSailImage::GetOffset(CBasicSail* sail, Point3i& p)
{
    if (sail->GetSailType() != CBasicSail::Asym)
        return sail->GetSurface(0).GetOffset(p);
    return BlendedOffset(*sail, sail->GetLuffBCurve().GetPointAtZ(p.z), kLuffSideSurface, p);
}

bool CSailImage::GetOffsetRight(CBasicSail* sail, Point3i& p)
{
    if (sail->GetSailType() != CBasicSail::Asym)
        return sail->GetSurface(0).GetOffset(p);
    return BlendedOffset(*sail, sail->GetLeechBCurve().GetPointAtZ(p.z), kLeechSideSurface, p);
}

// Looks for the edge's crossing with the line through from and to, seen in x and z, and takes the
// first in the order of the edge points. With extend, a crossing beyond the two ends counts as
// well. The output is written only on success and the ends are passed by value, so a caller may
// give the same corner as end and as output.
bool CSailImage::FindSurfaceOn(int edge, Point3i from, Point3i to, Point3i& out, bool extend)
{
    if (m_sail == nullptr)
        return false;
    m_sail->GetSurface(0); // a changed sail is built before its edges are measured
    int n = 0;
    Point3i* pts = m_sail->GetMeasure().GetEdgePoints(static_cast<EdgeEnum::EdgeType>(edge), n);
    const Point2d a(from.x, from.z);
    const Point2d b(to.x, to.z);
    for (int i = 0; pts != nullptr && i + 1 < n; ++i) {
        Point3i hit;
        if (!GeomUtil::LinePlaneIntersect(pts[i], pts[i + 1], a, b, hit))
            continue;
        // A crossing outside the stretch does not end the search: a later piece of the edge may
        // still cross within it.
        if (!extend && !GeomUtil::inSegment(Point2d(hit.x, hit.z), a, b))
            continue;
        out = hit;
        return true;
    }
    return false;
}

bool CSailImage::FindSurfaceLeft(Point3i from, Point3i to, Point3i& out, bool extend)
{
    return FindSurfaceOn(EdgeEnum::Luff, from, to, out, extend);
}

bool CSailImage::FindSurfaceRight(Point3i from, Point3i to, Point3i& out, bool extend)
{
    return FindSurfaceOn(EdgeEnum::Leech, from, to, out, extend);
}

bool CSailImage::FindSurfaceBottom(Point3i from, Point3i to, Point3i& out, bool extend)
{
    return FindSurfaceOn(EdgeEnum::Foot, from, to, out, extend);
}

bool CSailImage::FindSurfaceTop(Point3i from, Point3i to, Point3i& out, bool extend)
{
    return FindSurfaceOn(EdgeEnum::Head, from, to, out, extend);
}

// The caller owns the returned array and must release it with delete[]. A failure gives null
// together with a count of 0.
Point3i* CSailImage::GetGeodesicPoints(CBasicSail* sail, Point3i a, Point3i b, int& n, double power)
{
    SailSurface& surface = sail->GetSurface(sail->GetSailType() == CBasicSail::Asym ? kLuffSideSurface : 0.0);
    n = 0;
    Point3i* g = surface.ComputeGeodesic(a, b, n, power);
    if (g == nullptr || n <= 0) {
        delete[] g;
        n = 0;
        return nullptr;
    }
    if ((Point3d(g[0]) - Point3d(b)).norm() < kEndMatch)
        GeomUtil::Reverse(g, n);
    return g;
}

// Designs four corners round the centre, moves them onto the sail, joins them by runs of points,
// and makes a strip of triangles from the bottom and top runs to develop flat. The edge flags
// decide between a run along the sail's edge and a geodesic, so a flag must be true only when its
// corner really was placed on that edge. If no strip can be made, m_translationPanel ends up null,
// which genAll tests for.
void CSailImage::genEnclosingPanel(CBasicSail* sail)
{
    m_sail = sail;
    const int W = m_widthAbs + kMargin;
    const int H = m_heightAbs + kMargin;
    Point3i TL = Point3i(-W, 0, H).rotateY(m_angle) + m_centre;
    Point3i TR = Point3i(W, 0, H).rotateY(m_angle) + m_centre;
    Point3i BL = Point3i(-W, 0, -H).rotateY(m_angle) + m_centre;
    Point3i BR = Point3i(W, 0, -H).rotateY(m_angle) + m_centre;
    // Kept before any corner moves: the alignment angle at the end compares the final bottom with
    // this direction.
    const Point3i designedBottom = BR - BL;
    // Cleared here so that an early return does not leave the angle of an earlier panel.
    m_panelAlignmentAngle = 0.0;

    const Point3i T = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i C = sail->GetClewSurface();
    const Point3i Hd = sail->GetHead(true, MAST_MAX_BEND);
    const Point3i A = sail->GetHeadAftSurface();

    if (std::fabs(m_angle) > kTurnedFar) {
        // The upright box round the turned corners replaces them, while designedBottom keeps the
        // turned direction, so the angle found at the end still carries the picture's turn.
        const int minX = std::min({TL.x, TR.x, BL.x, BR.x}) - kTurnedReach;
        const int maxX = std::max({TL.x, TR.x, BL.x, BR.x}) + kTurnedReach;
        const int minZ = std::min({TL.z, TR.z, BL.z, BR.z});
        const int maxZ = std::max({TL.z, TR.z, BL.z, BR.z});
        TL = Point3i(minX, 0, maxZ);
        TR = Point3i(maxX, 0, maxZ);
        BL = Point3i(minX, 0, minZ);
        BR = Point3i(maxX, 0, minZ);
    }

    SailSurface& surface = sail->GetSurface(0);
    if (surface.GetSpin()) {
        if (Hd.z != T.z) {
            // Heights of the two left corners as fractions from tack (0) to head (1).
            const double a = static_cast<double>(TL.z - T.z) / (Hd.z - T.z);
            const double b = static_cast<double>(BL.z - T.z) / (Hd.z - T.z);
            if (a > 0.75 && b < 0.6) {
                // A tall picture has its upper corner lowered, the further the lower its bottom
                // reaches. With the top at 0.9, a bottom at 0.55 gives 0.85, one at 0.3 gives 0.8
                // and one at 0.1 gives 0.75.
                const double k = b > 0.5 && a > 0.85 ? 0.85 : (b > 0.25 && a > 0.8 ? 0.8 : 0.75);
                TL.z = static_cast<int>((1.0 - k) * T.z + k * Hd.z);
            }
        }
        if (A.z != C.z) {
            const double a = static_cast<double>(TR.z - C.z) / (A.z - C.z);
            const double b = static_cast<double>(BR.z - C.z) / (A.z - C.z);
            if (a > 0.7 && b < 0.5) {
                // The right side does the same between clew and aft head, with two levels: a top
                // at 0.85 goes to 0.8 over a bottom at 0.3, and to 0.75 over one at 0.1.
                const double k = b > 0.25 && a > 0.8 ? 0.8 : 0.75;
                TR.z = static_cast<int>((1.0 - k) * C.z + k * A.z);
            }
        }
    }

    // The corners onto the sail's edges, each remembering the edges it reached.
    bool tlLuff = FindSurfaceLeft(TL, TR, TL, false);
    bool trLeech = FindSurfaceRight(TL, TR, TR, false);
    bool blLuff = FindSurfaceLeft(BL, BR, BL, false);
    bool brLeech = FindSurfaceRight(BL, BR, BR, false);
    // The left side can follow the luff only with both corners on it. If just one was met within
    // the picture's width, the other is sought on its line extended; when that fails too, its flag
    // stays false.
    if (tlLuff != blLuff) {
        if (tlLuff)
            blLuff = FindSurfaceLeft(BL, BR, BL, true);
        else
            tlLuff = FindSurfaceLeft(TL, TR, TL, true);
    }
    bool blFoot = false;
    bool tlHead = false;
    // A corner that missed the luff is sought along the picture's left side instead, where it may
    // run off the foot or the head.
    if (!blLuff)
        blFoot = FindSurfaceBottom(BL, TL, BL, false);
    if (!tlLuff)
        tlHead = FindSurfaceTop(BL, TL, TL, false);
    if (trLeech != brLeech) {
        if (trLeech)
            brLeech = FindSurfaceRight(BL, BR, BR, true);
        else
            trLeech = FindSurfaceRight(TL, TR, TR, true);
    }
    bool brFoot = false;
    bool trHead = false;
    if (!brLeech)
        brFoot = FindSurfaceBottom(BR, TR, BR, false);
    if (!trLeech)
        trHead = FindSurfaceTop(BR, TR, TR, false);
    // The same pairing as for the sides: the bottom follows the foot only if both its corners are
    // on it, so a lone hit sends the other corner along its extended side line.
    if (blFoot != brFoot) {
        if (blFoot)
            brFoot = FindSurfaceBottom(BR, TR, BR, true);
        else
            blFoot = FindSurfaceBottom(BL, TL, BL, true);
    }
    if (tlHead != trHead) {
        if (tlHead)
            trHead = FindSurfaceTop(BR, TR, TR, true);
        else
            tlHead = FindSurfaceTop(BL, TL, TL, true);
    }

    // Corners past the sail's own corners take them.
    if (BL.z < T.z && (BL.x < T.x || tlLuff)) {
        BL = T;
        // The tack ends both the foot and the luff, so both flags are set and either run may
        // follow its edge from here. The other three corners work alike.
        blFoot = blLuff = true;
    }
    if (TL.x < Hd.x && TL.z > Hd.z) {
        TL = Hd;
        tlLuff = tlHead = true;
    }
    if (BR.z < C.z && (BR.x > C.x || trLeech)) {
        BR = C;
        brFoot = brLeech = true;
    }
    if (TR.x > A.x && TR.z > A.z) {
        TR = A;
        trLeech = trHead = true;
    }
    // A corner with a flag already holds a point of an edge or a corner of the sail; only those
    // with none are moved to the surface.
    if (!blLuff && !blFoot)
        surface.GetOffset(BL);
    if (!tlLuff && !tlHead)
        surface.GetOffset(TL);
    if (!brLeech && !brFoot)
        surface.GetOffset(BR);
    if (!trLeech && !trHead)
        surface.GetOffset(TR);
    m_topLeft = TL;
    m_topRight = TR;
    m_bottomLeft = BL;
    m_bottomRight = BR;

    CSailMeasure& measure = sail->GetMeasure();
    // The run between two corners, cut from the edge's polyline when both lie on that edge. If
    // they don't, or the cut comes back empty, a geodesic takes its place; the result is empty
    // only if that fails too.
    const auto along = [&](EdgeEnum::EdgeType edge, bool onIt, const Point3i& from, const Point3i& to) {
        Points part;
        if (onIt) {
            int n = 0;
            Point3i* pts = measure.GetEdgePoints(edge, n);
            int m = 0;
            if (pts != nullptr && n > 1)
                part = Owned(GeomUtil::GetPointsFromPolyLineByPositions(pts, n, from, to, m), m);
        }
        if (part.empty()) {
            int m = 0;
            part = Owned(GetGeodesicPoints(sail, from, to, m, kGeodesicPower), m);
        }
        return part;
    };
    Points bottom = along(EdgeEnum::Foot, blFoot && brFoot, BL, BR);
    const Points top = along(EdgeEnum::Head, tlHead && trHead, TL, TR);
    // The sides run from the bottom up, as every panel's do.
    const auto side = [&](bool onEdge, bool luff, const Point3i& low, const Point3i& high) {
        int n = 0;
        // Cut by the corners' heights. Unlike the bottom and top runs this has no geodesic to fall
        // back on, so an empty result goes on to the panel as null with a count of 0.
        if (onEdge)
            return luff ? Owned(surface.GetLuffEdgePointsZ(sail, low.z, high.z, n), n)
                        : Owned(surface.GetLeechEdgePointsZ(sail, low.z, high.z, n), n);
        // Asked for from the top down, then reversed to give the bottom-up order.
        Points g = Owned(GetGeodesicPoints(sail, high, low, n, kGeodesicPower), n);
        std::reverse(g.begin(), g.end());
        return g;
    };
    Points left = side(tlLuff && blLuff, true, BL, TL);
    Points right = side(trLeech && brLeech, false, BR, TR);

    // The bottom is resampled to the top's number of points, never the reverse: 12 below and 9
    // above become 9 and 9.
    if (bottom.size() != top.size() && bottom.size() > 1 && !top.empty()) {
        int m = static_cast<int>(top.size());
        bottom = Owned(GeomUtil::Interpolate(bottom.data(), static_cast<int>(bottom.size()), m, 1.0), m);
    }
    const int nb = static_cast<int>(bottom.size());
    const int nt = static_cast<int>(top.size());
    // The message does not stop the build; only fewer than two points in either run does, below.
    if (std::abs(nb - nt) > 1)
        MessageBoxA(nullptr, "CSailImage::genEnclosingPanel( ) Bad cross cut", "Error", MB_OK);

    // A strip needs two points at its bottom and at its top; without them there is no
    // panel to lay the picture on.
    m_panelNodes.clear();
    m_panelTris.clear();
    m_translationPanel.reset();
    if (nb < 2 || nt < 2)
        return;
    // The bottom's nodes come first and the top's follow from index nb. Triangles is given nothing
    // but the two counts, so this order must hold: with 9 and 9, the top is nodes 9 to 17.
    m_panelNodes = bottom;
    m_panelNodes.insert(m_panelNodes.end(), top.begin(), top.end());
    m_panelTris = panelstrip::Triangles(nb, nt);

    int count = 0;
    // The node and triangle arrays are handed to the panel and not freed here, unlike the side
    // points further down, which are deleted after each set call.
    Point3i* nodeArray = newarray::Copy(m_panelNodes, count);
    int triCount = 0;
    Point3i* triArray = newarray::Copy(m_panelTris, triCount);
    auto panel = std::make_unique<ImagePanel2d>(nodeArray, count, triArray, triCount);
    for (Points* edge : {&left, &right}) {
        int n = static_cast<int>(edge->size());
        Point3i* pts = n > 0 ? newarray::Copy(*edge) : nullptr;
        // The pointer goes in by address and can come back changed, so the later calls and the
        // delete must use pts as it stands after this.
        if (pts != nullptr)
            GeomUtil::RemoveDuplicates(&pts, n, kNearPoint);
        if (edge == &left)
            panel->SetLeftPoints(pts, n);
        else
            panel->SetRightPoints(pts, n);
        delete[] pts;
    }
    panel->DevelopPanel(true, surface, false, false);
    panel->Align();
    // Measured between the corners as finally placed and the designed bottom. GenGrid turns its
    // steps by this angle, so the grid follows the picture rather than the panel's own bottom
    // edge.
    m_panelAlignmentAngle = (BR - BL).angle_betweenXZ(designedBottom);
    m_translationPanel = std::move(panel);
}

std::vector<Point3i> CSailImage::GetLineAtHeight(CBasicSail*, double, double, double, int)
{
    return {};
}

// Tests each segment of a against each of b in x and z, so the crossings come in the order of a.
// The second coordinate of a hit is z, and y is set to 0. A null polyline or one with fewer than
// two points gives an empty list.
std::vector<Point3i> CSailImage::PolylinePolylineXZIntersect(Point3i* a, int na, Point3i* b, int nb)
{
    std::vector<Point3i> out;
    for (int i = 0; a != nullptr && i + 1 < na; ++i)
        for (int j = 0; b != nullptr && j + 1 < nb; ++j) {
            Point2d hit;
            if (GeomUtil::LineLineIntersect(Point2d(a[i].x, a[i].z), Point2d(a[i + 1].x, a[i + 1].z),
                                            Point2d(b[j].x, b[j].z), Point2d(b[j + 1].x, b[j + 1].z), hit) != 0)
                out.emplace_back(modelunits::roundHalfUp(hit.x), 0, modelunits::roundHalfUp(hit.y));
        }
    return out;
}

// Chains start, part of the first polyline, the middle, the whole second polyline and the end. The
// array put in out is a fresh copy for the caller to release, and the return value is its count.
// Repeated points are kept.
int CSailImage::BuildCurveFromPoints(Point3i start, Point3i middle, Point3i end, Point3i* first, int firstCount,
                                     Point3i* second, int secondCount, Point3i*& out)
{
    Points curve{start};
    // The first polyline joins where its segment strictly holds the start in x and z.
    for (int i = 0; first != nullptr && i + 1 < firstCount; ++i) {
        const Point3i& p = first[i];
        const Point3i& q = first[i + 1];
        // The test is against the segment's box, not its line. A segment level in x or z has an
        // empty box and never matches; with no match the start joins straight to the middle.
        const bool inX = std::min(p.x, q.x) < start.x && start.x < std::max(p.x, q.x);
        const bool inZ = std::min(p.z, q.z) < start.z && start.z < std::max(p.z, q.z);
        if (inX && inZ) {
            // Runs back to the first point: a start held by the segment from point 2 to point 3
            // adds points 2, 1 and 0.
            for (int k = i; k >= 0; --k)
                curve.push_back(first[k]);
            break;
        }
    }
    curve.push_back(middle);
    for (int i = 0; second != nullptr && i < secondCount; ++i)
        curve.push_back(second[i]);
    curve.push_back(end);
    int n = 0;
    out = newarray::Copy(curve, n);
    return n;
}
