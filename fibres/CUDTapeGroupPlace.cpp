// Where a UD-tape group starts on a mold for its style and source, and how it follows
// the sail when the layout moves to another mold.
#include "fibres/CUDTapeGroup.h"

#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3i.h"
#include "molds/CSailMold.h"
#include "platform/StoredRange.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
Point2d TapePlaceXZ(const Point3d& p) { return Point2d(p.x, p.z); }
Point2d TapePlaceXZ(const Point3i& p) { return Point2d(p.x, p.z); }

// v scaled to unit length; a zero vector stays zero rather than turning into NaNs.
Point2d TapePlaceUnit(const Point2d& v)
{
    const double n = v.norm();
    return n > 0.0 ? v / n : Point2d(0.0, 0.0);
}

// -1 when the mold's clew lies left of its tack (a flipped panel mold), else 1.
double ClewSide(CSailMold* mold) { return mold->GetClew().x < mold->GetTack().x ? -1.0 : 1.0; }

// The side-view corners of a mold, seen with the clew to the right of the tack. The
// placement rules are written for that sail; on a flipped mold they are worked in its
// mirror image (x negated) and the points mapped back with Real, which mirrors again.
struct Corners {
    double side;
    Point2d T, C, HF, HA;
    explicit Corners(CSailMold* mold)
        : side(ClewSide(mold)), T(Seen(mold->GetTack())), C(Seen(mold->GetClew())), HF(Seen(mold->GetHeadFwd())),
          HA(Seen(mold->GetHeadAft()))
    {
    }
    Point2d Seen(const Point2d& p) const { return Point2d(side * p.x, p.y); }
    Point2d Seen(const Point3d& p) const { return Seen(TapePlaceXZ(p)); }
    Point2d Seen(const Point3i& p) const { return Seen(TapePlaceXZ(p)); }
    Point2d Real(const Point2d& p) const { return Seen(p); }
    bool Flipped() const { return side < 0.0; }
    // Half the straight foot, truncated.
    int HalfFoot() const { return static_cast<int>(0.5 * (T - C).norm()); }
};

// Whether a parallel group's saved edge was laid on a mold of the other orientation
// than this one, where it was placed afresh as `fresh`. The saved placement does not
// record the orientation, so the saved edge is set beside the fresh one, both measured
// from the tack in fractions of their molds' foot and luff: as it stands, and as its
// mirror image with its ends changing places, which is how a placement turns over. An
// edge that reads the same either way (a spreader's, centred on the mast) counts as
// laid on this orientation.
bool LaidOnTheOtherOrientation(CSailMold* mold, const Point2d saved[2], double savedFoot, double savedLuff,
                               const Point2d fresh[2])
{
    const double foot = mold->GetFootLength(), luff = mold->GetLuffLength();
    if (!(foot > 0.0 && luff > 0.0))
        return false;
    const Point2d T = TapePlaceXZ(mold->GetTack());
    const Point2d now(foot, luff);
    const Point2d was(savedFoot > 0.0 ? savedFoot : foot, savedLuff > 0.0 ? savedLuff : luff);
    // How far saved end a, read on the side given, lies from fresh end b.
    auto gap = [&](int a, int b, double side) {
        const Point2d s((side * (saved[a].x - T.x)) / was.x, (saved[a].y - T.y) / was.y);
        const Point2d f((fresh[b].x - T.x) / now.x, (fresh[b].y - T.y) / now.y);
        return (s - f).normSquared();
    };
    const double asItStands = gap(0, 0, 1.0) + gap(1, 1, 1.0);
    const double mirrored = gap(1, 0, -1.0) + gap(0, 1, -1.0);
    return mirrored < asItStands;
}

bool IsParallelStyle(UDTapeGroupStyle s)
{
    return s == UDTAPE_PARALLEL || s == UDTAPE_PARALLEL_PATCH || s == UDTAPE_PARALLEL_ELLIPSE;
}

// Whether p lies within a stored length's reach of the origin, where its samples on the
// mold and the sums the paths take of them stay within an int (NaN does not).
bool WithinReach(const Point2d& p)
{
    constexpr double kReach = platform::kMaxStoredLength;
    return std::fabs(p.x) <= kReach && std::fabs(p.y) <= kReach;
}
} // namespace

void CUDTapeGroup::InitGroup(CSailMold* mold, UDTapeGroupStyle s, UDTapeGroupSource src, UDTapeGroupDest dest,
                             int srcIndex, bool initOutline, CUDTapeMachine* machine)
{
    style = s;
    destination = dest;
    sourceIndex = srcIndex;
    source = src;
    switch (style) {
    case UDTAPE_RADIAL:
        InitRadialGroup(mold, source);
        break;
    case UDTAPE_PARALLEL:
        InitParallelGroup(mold, source);
        break;
    case UDTAPE_RADIAL_PATCH:
        InitRadialPatchGroup(mold, source);
        if (initOutline)
            // The bulge is to the right of the chord, off the sail when mirrored.
            outline.InitOutline(edgePoints[1], edgePoints[3], style, ClewSide(mold) < 0.0);
        outline.UpdateOutline(edgePoints[0], edgePoints[1], edgePoints[2], edgePoints[3], mold);
        break;
    case UDTAPE_PARALLEL_PATCH:
        InitParallelGroup(mold, source);
        if (initOutline)
            outline.InitOutline(edgePoints[0], edgePoints[1], style, source == UDTAPE_SRC_LUFF_PARALLEL);
        break;
    case UDTAPE_PARALLEL_ELLIPSE:
        InitParallelGroup(mold, source);
        if (initOutline) {
            const int e = static_cast<int>(mold->GetLuffLength() * 0.1);
            ellipseCorners[0] = edgePoints[0];
            ellipseCorners[1] = edgePoints[0] + Point2d(e, e);
        }
        break;
    case UDTAPE_FIBER:
        InitFiberGroup(mold);
        break;
    }
    if (machine && IsParallelStyle(style))
        overlap = machine->GetLastTowOverlap(config);
    SaveOrigData(mold);
    pathsDirty = true;
}

void CUDTapeGroup::SaveOrigData(CSailMold* mold)
{
    for (int i = 0; i < 4; ++i)
        savedEdgePoints[i] = edgePoints[i];
    savedFootLength = mold->GetFootLength();
    savedLuffLength = mold->GetLuffLength();
}

void CUDTapeGroup::InitRadialGroup(CSailMold* mold, UDTapeGroupSource src)
{
    const Corners k(mold);
    const int a = k.HalfFoot();
    Point2d* p = edgePoints;
    auto reef = [&](Point2d& L, Point2d& R) {
        double luffPos = 0.0, leechPos = 0.0;
        Point3i l, r;
        mold->GetReefPoints(sourceIndex, luffPos, leechPos, l, r);
        L = k.Seen(l);
        R = k.Seen(r);
    };
    switch (src) {
    case UDTAPE_SRC_TACK:
        p[0] = k.T + Point2d(-10000, -10000);
        p[1] = p[0] + TapePlaceUnit(k.C - k.T) * a;
        p[2] = k.T + Point2d(-10000, 10000);
        p[3] = p[2] + TapePlaceUnit(k.HF - k.T) * a;
        break;
    case UDTAPE_SRC_CLEW:
        p[0] = k.C + Point2d(10000, 10000);
        p[1] = p[0] + TapePlaceUnit(k.HA - k.C) * a;
        p[2] = k.C + Point2d(10000, -10000);
        p[3] = p[2] + TapePlaceUnit(k.T - k.C) * a;
        break;
    case UDTAPE_SRC_HEAD:
        p[0] = k.HF + Point2d(-10000, 10000);
        p[1] = p[0] + TapePlaceUnit(k.T - k.HF) * a;
        p[2] = k.HA + Point2d(10000, 10000);
        p[3] = p[2] + TapePlaceUnit(k.C - k.HA) * a;
        break;
    case UDTAPE_SRC_REEF_LUFF: {
        Point2d L, R;
        reef(L, R);
        p[0] = L;
        p[1] = L.translate_toward(R, a);
        p[2] = L;
        p[3] = L.translate_toward(k.HF, a);
        break;
    }
    case UDTAPE_SRC_REEF_LEECH: {
        Point2d L, R;
        reef(L, R);
        p[0] = R;
        p[1] = R.translate_toward(k.HA, a);
        p[2] = R;
        p[3] = R.translate_toward(L, a);
        break;
    }
    default:
        // Other sources keep their points and have no edge to fit.
        return;
    }
    for (int i = 0; i < 4; ++i)
        p[i] = k.Real(p[i]);
    fit_to_mold_edge(mold, modelunits::truncate(EDGE_OFFSET_FROM_SAIL));
}

void CUDTapeGroup::fit_edge(CSailMold* mold, int edge1or2, int side, EdgeEnum::EdgeType edge, int clearance)
{
    Point2d& P = edgePoints[2 * (edge1or2 - 1)];
    Point2d& Q = edgePoints[2 * (edge1or2 - 1) + 1];
    const Point2d d = Q - P;
    // Twice the edge's length out of the sail first, so the touching offset always
    // brings it back from outside.
    const Point2d away = Point2d(2 * d.y, -2 * d.x) * side;
    P = P + away;
    Q = Q + away;
    Point2d t = mold->GetTranslateToTouchingOffset(P, Q, edge);
    const double len = t.norm();
    if (clearance > 0 && len > 0.0)
        t = t * ((len - clearance) / len);
    P = P + t;
    Q = Q + t;
}

void CUDTapeGroup::fit_to_mold_edge(CSailMold* mold, int clearance)
{
    // The mirror image of a flipped mold turns right into left.
    const int right = static_cast<int>(ClewSide(mold));
    switch (source) {
    case UDTAPE_SRC_TACK:
        fit_edge(mold, 1, right, EdgeEnum::Foot, clearance);
        fit_edge(mold, 2, -right, EdgeEnum::Luff, clearance);
        break;
    case UDTAPE_SRC_CLEW:
        fit_edge(mold, 1, right, EdgeEnum::Leech, clearance);
        fit_edge(mold, 2, -right, EdgeEnum::Foot, clearance);
        break;
    case UDTAPE_SRC_HEAD:
        fit_edge(mold, 1, right, EdgeEnum::Luff, clearance);
        fit_edge(mold, 2, -right, EdgeEnum::Leech, clearance);
        break;
    case UDTAPE_SRC_REEF_LUFF:
        fit_edge(mold, 2, -right, EdgeEnum::Luff, clearance);
        break;
    case UDTAPE_SRC_REEF_LEECH:
        fit_edge(mold, 1, right, EdgeEnum::Leech, clearance);
        break;
    default:
        break;
    }
}

void CUDTapeGroup::InitRadialPatchGroup(CSailMold* mold, UDTapeGroupSource src)
{
    // Every point is found toward another on the sail, so no mirror image is needed.
    const Point2d T = TapePlaceXZ(mold->GetTack()), C = TapePlaceXZ(mold->GetClew());
    const Point2d HF = TapePlaceXZ(mold->GetHeadFwd()), HA = TapePlaceXZ(mold->GetHeadAft());
    const int s = static_cast<int>(0.1 * mold->GetLuffLength());
    const double foot = mold->GetFootLength();
    const double f = foot > 0.0 ? s / foot : 0.0;
    Point2d* p = edgePoints;
    auto reef = [&](double& luffPos, double& leechPos, Point2d& L, Point2d& R) {
        Point3i l, r;
        mold->GetReefPoints(sourceIndex, luffPos, leechPos, l, r);
        L = TapePlaceXZ(l);
        R = TapePlaceXZ(r);
    };
    switch (src) {
    case UDTAPE_SRC_TACK:
        p[0] = p[2] = T;
        p[1] = T.translate_toward(TapePlaceXZ(mold->GetFootAt(f)), s);
        p[3] = T.translate_toward(TapePlaceXZ(mold->GetLuffAt(0.1)), s);
        break;
    case UDTAPE_SRC_CLEW:
        p[0] = p[2] = C;
        p[1] = C.translate_toward(TapePlaceXZ(mold->GetLeechAt(0.1)), s);
        p[3] = C.translate_toward(TapePlaceXZ(mold->GetFootAt(1.0 - f)), s);
        break;
    case UDTAPE_SRC_HEAD:
        p[0] = HF;
        p[2] = HA;
        p[1] = HF.translate_toward(TapePlaceXZ(mold->GetLuffAt(0.9)), s);
        p[3] = HA.translate_toward(TapePlaceXZ(mold->GetLeechAt(0.9)), s);
        break;
    case UDTAPE_SRC_REEF_LUFF: {
        double luffPos = 0.0, leechPos = 0.0;
        Point2d L, R;
        reef(luffPos, leechPos, L, R);
        p[0] = p[2] = L;
        p[1] = L.translate_toward(R, s);
        p[3] = L.translate_toward(TapePlaceXZ(mold->GetLuffAt(luffPos / 100.0 + 0.1)), s);
        break;
    }
    case UDTAPE_SRC_REEF_LEECH: {
        double luffPos = 0.0, leechPos = 0.0;
        Point2d L, R;
        reef(luffPos, leechPos, L, R);
        p[0] = p[2] = R;
        p[1] = R.translate_toward(TapePlaceXZ(mold->GetLeechAt(leechPos / 100.0 + 0.1)), s);
        p[3] = R.translate_toward(L, s);
        break;
    }
    default:
        break;
    }
}

void CUDTapeGroup::InitParallelGroup(CSailMold* mold, UDTapeGroupSource src)
{
    const Corners k(mold);
    const int a = k.HalfFoot();
    Point2d& p1 = edgePoints[0];
    Point2d& p2 = edgePoints[1];
    bool fit = false;
    EdgeEnum::EdgeType edge = EdgeEnum::Foot;
    switch (src) {
    case UDTAPE_SRC_REEF: {
        double luffPos = 0.0, leechPos = 0.0;
        Point3i l, r;
        mold->GetReefPoints(sourceIndex, luffPos, leechPos, l, r);
        p1 = k.Seen(l);
        p2 = k.Seen(r);
        break;
    }
    case UDTAPE_SRC_BATTEN: {
        double luffPos = 0.0, leechPos = 0.0;
        Point3i l, r;
        if (mold->GetBattenPoints(sourceIndex, luffPos, leechPos)) {
            p1 = k.Seen(mold->GetLuffAt(luffPos / 100.0));
            p2 = k.Seen(mold->GetLeechAt(leechPos / 100.0));
        } else if (mold->GetBattenPoints(sourceIndex, l, r)) {
            p1 = k.Seen(l);
            p2 = k.Seen(r);
        } else {
            return;
        }
        break;
    }
    case UDTAPE_SRC_FOOT_PARALLEL: {
        const Point2d u = TapePlaceUnit(k.C - k.T);
        p1 = k.T + Point2d(u.y, -u.x) * a;
        p2 = p1 + u * a;
        fit = true;
        break;
    }
    case UDTAPE_SRC_WATER_PARALLEL:
        p1 = k.T + Point2d(-10000, -1000000);
        p2 = p1 + Point2d(a, 0);
        fit = true;
        break;
    case UDTAPE_SRC_LEECH_90: {
        const Point2d v = TapePlaceUnit(k.HA - k.C);
        p2 = k.C + Point2d(10000, -1000000);
        p1 = p2 - Point2d(v.y, -v.x) * a;
        fit = true;
        break;
    }
    case UDTAPE_SRC_SPREADER: {
        Point3i m;
        mold->GetSpreaderMark(sourceIndex, m);
        const int c = static_cast<int>(0.05 * mold->GetLuffLength());
        const Point2d s = k.Seen(m);
        p1 = Point2d(s.x - c, s.y - c);
        p2 = Point2d(s.x + c, s.y - c);
        break;
    }
    case UDTAPE_SRC_LUFF_90: {
        const Point2d u = TapePlaceUnit(k.T - k.HF);
        p1 = k.T + u * a;
        p2 = p1 + Point2d(-u.y, u.x) * a;
        fit = true;
        break;
    }
    case UDTAPE_SRC_LUFF_PARALLEL: {
        const Point2d u = TapePlaceUnit(k.T - k.HF);
        p2 = k.T + Point2d(-u.y, u.x) * a;
        p1 = p2 - u * a;
        fit = true;
        edge = EdgeEnum::Luff;
        break;
    }
    case UDTAPE_SRC_LEECH_PARALLEL: {
        const Point2d w = TapePlaceUnit(k.C - k.HA);
        p1 = k.C + Point2d(-w.y, w.x) * a;
        p2 = p1 - w * a;
        fit = true;
        edge = EdgeEnum::Leech;
        break;
    }
    default:
        return;
    }
    // Mapped back from the mirror image, edge 1 would have the sail on its right: turned
    // round it keeps the sail on its left, where the paths and the patch are laid.
    if (k.Flipped()) {
        p1 = k.Real(p1);
        p2 = k.Real(p2);
        std::swap(p1, p2);
    }
    if (fit)
        fit_edge(mold, 1, 1, edge, modelunits::truncate(EDGE_OFFSET_FROM_SAIL));
    if (src == UDTAPE_SRC_LUFF_PARALLEL)
        std::swap(p1, p2);
}

void CUDTapeGroup::InitFiberGroup(CSailMold* mold)
{
    switch (source) {
    case UDTAPE_SRC_TACK:
        init_bezier_src_tack(mold);
        break;
    case UDTAPE_SRC_CLEW:
        init_bezier_src_clew(mold);
        break;
    case UDTAPE_SRC_HEAD:
        init_bezier_src_head(mold);
        break;
    case UDTAPE_SRC_REEF_LUFF:
    case UDTAPE_SRC_REEF_LEECH:
        init_bezier_reef(mold);
        break;
    case UDTAPE_SRC_BATTEN:
        init_bezier_batten(mold);
        break;
    default:
        break;
    }
    for (BezierCurveD& c : edgeCurves)
        for (int i = 0; i < 4; ++i)
            c.SetControlPoint(i, mold->ScalePoint(c.GetControlPoint(i)));
    init_edge_points_from_curve();
}

Point2d CUDTapeGroup::GetPointInEdgeCoordinates(Point2d p) const
{
    const Point2d& o = edgePoints[0];
    const Point2d e1 = edgePoints[1] - edgePoints[0];
    const Point2d e2 = edgePoints[3] - edgePoints[2];
    const Point2d d = p - o;
    double u = 0.0, v = 0.0;
    if (e1.x == 0.0 && e1.y == 0.0)
        return Point2d(0.0, 0.0);
    if (e1.y == 0.0) {
        if (e2.y == 0.0)
            return Point2d(0.0, 0.0);
        v = d.y / e2.y;
        u = (d.x - v * e2.x) / e1.x;
    } else if (e1.x == 0.0) {
        if (e2.x == 0.0)
            return Point2d(0.0, 0.0);
        v = d.x / e2.x;
        u = (d.y - v * e2.y) / e1.y;
    } else {
        const double det = e1.perp_dot(e2);
        if (det == 0.0)
            return Point2d(0.0, 0.0);
        u = d.perp_dot(e2) / det;
        v = e1.perp_dot(d) / det;
    }
    return Point2d(u, v);
}

void CUDTapeGroup::ScaleToMold(CSailMold* mold)
{
    const CUDTapeGroup old(*this);
    const double foot = mold->GetFootLength();
    const double luff = mold->GetLuffLength();
    const double sx = old.savedFootLength > 0.0 ? foot / old.savedFootLength : 1.0;
    const double sz = old.savedLuffLength > 0.0 ? luff / old.savedLuffLength : 1.0;
    const Point2d* sp = old.savedEdgePoints;
    const Point2d* cp = old.edgePoints;
    auto reinit = [&] { InitGroup(mold, style, source, destination, sourceIndex, false, nullptr); };

    switch (style) {
    case UDTAPE_RADIAL:
    case UDTAPE_RADIAL_PATCH: {
        const double a0 = (sp[1] - sp[0]).angle_between(sp[3] - sp[2]);
        const double r1 = (sp[1] - sp[0]).angle_between(cp[1] - cp[0]);
        const double r2 = (sp[3] - sp[2]).angle_between(cp[3] - cp[2]);
        const double l1 = (cp[1] - cp[0]).norm();
        const double l2 = (cp[3] - cp[2]).norm();
        reinit();
        // Saved edges that were parallel give no angle to scale by: the turns stay.
        const double k = a0 == 0.0 ? 1.0 : (edgePoints[1] - edgePoints[0]).angle_between(edgePoints[3] - edgePoints[2]) / a0;
        // A negative k is a mold of the other orientation (the clew across the tack):
        // the turns mirror through k, the moves through x.
        const Point2d scale(k < 0.0 ? -sx : sx, sz);
        const Point2d d1 = (cp[0] - sp[0]).mul(scale);
        const Point2d d3 = (cp[2] - sp[2]).mul(scale);
        auto place = [](Point2d& p, Point2d& q, const Point2d& d, double turn, double len) {
            p = p + d;
            q = (q + d).rotate_about(turn, p).translate_to_dist(p, len);
        };
        place(edgePoints[0], edgePoints[1], d1, k * r1, l1);
        place(edgePoints[2], edgePoints[3], d3, k * r2, l2);
        if (style == UDTAPE_RADIAL_PATCH) {
            const Point2d e1 = edgePoints[1] - edgePoints[0];
            const Point2d e2 = edgePoints[3] - edgePoints[2];
            std::vector<Point2d> pts = old.outline.GetPoints();
            for (Point2d& p : pts) {
                const Point2d uv = old.GetPointInEdgeCoordinates(p);
                p = edgePoints[0] + e1 * uv.x + e2 * uv.y;
            }
            outline.SetPoints(pts);
        }
        break;
    }
    case UDTAPE_PARALLEL: {
        // A group never placed has no saved luff to scale by: it keeps its distance.
        const double r = old.savedLuffLength > 0.0 ? luff / old.savedLuffLength : 1.0;
        double d = r * (cp[0] - GeomUtil::ProjectPointOnLine(sp[0], sp[1], cp[0])).norm();
        if (GeomUtil::IsPointLeft(cp[0], sp[0], sp[1], 0.0) != 1)
            d = -d;
        reinit();
        const Point2d n = TapePlaceUnit((edgePoints[1] - edgePoints[0]).perp()) * d;
        edgePoints[0] = edgePoints[0] + n;
        edgePoints[1] = edgePoints[1] + n;
        outline.Move(n);
        break;
    }
    case UDTAPE_PARALLEL_PATCH: {
        reinit();
        // The old placement as seen on this mold: a patch laid on a mold of the other
        // orientation is taken as its mirror image, as a fresh placement turns over: the
        // edge's ends change places and the outline runs the other way from its second
        // point, so a rectangle's corners change places pairwise.
        Point2d s0 = sp[0], s1 = sp[1], c0 = cp[0], c1 = cp[1];
        std::vector<Point2d> pts = old.outline.GetPoints();
        if (LaidOnTheOtherOrientation(mold, sp, old.savedFootLength, old.savedLuffLength, edgePoints)) {
            const auto mirror = [](const Point2d& p) { return Point2d(-p.x, p.y); };
            s0 = mirror(sp[1]);
            s1 = mirror(sp[0]);
            c0 = mirror(cp[1]);
            c1 = mirror(cp[0]);
            const std::vector<Point2d> was = pts;
            const size_t n = was.size();
            for (size_t i = 0; i < n; ++i)
                pts[i] = mirror(was[(n + 1 - i) % n]);
        }
        const Point2d d1 = (c0 - s0).mul(Point2d(sx, sz));
        const Point2d o = pts.empty() ? Point2d(0.0, 0.0) : pts.front() - c0;
        const double r1 = (s1 - s0).angle_between(c1 - c0);
        const Point2d e = (edgePoints[1] - edgePoints[0]).rotate(r1);
        edgePoints[0] = edgePoints[0] + d1;
        edgePoints[1] = edgePoints[0] + e;
        outline.SetPoints(pts);
        if (!pts.empty())
            outline.Move(edgePoints[0] + o - pts.front());
        break;
    }
    default:
        break;
    }
    // Saved lengths far below the mold's (a saved mold of a few microns) or saved edges
    // that met stretch the old placement without bound: such a placement is none on
    // this mold, and the group starts afresh on it, as a new one does.
    const std::vector<Point2d>& shape = outline.GetPoints();
    if (!std::all_of(std::begin(edgePoints), std::end(edgePoints), WithinReach) ||
        !std::all_of(shape.begin(), shape.end(), WithinReach)) {
        std::fill(std::begin(edgePoints), std::end(edgePoints), Point2d(0.0, 0.0));
        outline.SetPoints({});
        InitGroup(mold, style, source, destination, sourceIndex, true, nullptr);
    }
    pathsDirty = true;
}
