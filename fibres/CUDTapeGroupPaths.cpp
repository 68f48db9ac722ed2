// Where a UD-tape group's paths lie: radial fans and packed radial tapes, parallel
// steps and blends between two curved edges, the spread of paths across the group,
// their ends on the mold or outline, and the straight pieces of curved paths.
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapePath.h"
#include "fibres/CUDTapeUtils.h"
#include "fibres/library/CUDTapeMachine.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>

namespace {
// Generators stop at this many paths or lines per group.
constexpr int kMaxPaths = 1000;

Point2d Unit(const Point2d& v)
{
    const double n = v.norm();
    return n > 0.0 ? v / n : Point2d(0.0, 0.0);
}

// p moved k along dir turned by +90 degrees (to its right for negative k).
Point2d Left(const Point2d& p, const Point2d& dir, double k) { return p + Unit(dir).perp() * k; }
Point2d Right(const Point2d& p, const Point2d& dir, double k) { return Left(p, dir, -k); }

Point2d XZ(const Point3d& p) { return Point2d(p.x, p.z); }

// How many times a curve is halved, at most, to find where it enters and leaves the
// laying box, and the size (a fraction of the box's smaller side) below which a piece
// that meets the box is taken whole: the part kept reaches at most that far beyond
// it, and the pieces looked at are bounded by the box's size, not the curve's.
constexpr int kBoxHalvings = 40;
constexpr double kBoxPieceFraction = 1.0 / 64.0;

// Widens [first, last] to the pieces of c (the part t0-t1 of the curve) that meet the
// box. A curve lies within its control points' bounds: a piece whose bounds miss the box
// misses it, and one whose bounds lie inside lies inside.
void WidenToPartsInBox(const BezierCurveD& c, const CUDTapeUtils::LayingBox& box, double t0, double t1, int halvings,
                       double& first, double& last)
{
    if (t0 >= first && t1 <= last)
        return;
    Point2d lo = XZ(c.GetControlPoint(0));
    Point2d hi = lo;
    for (int k = 1; k < 4; ++k) {
        const Point2d p = XZ(c.GetControlPoint(k));
        lo = Point2d(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Point2d(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    if (!(hi.x >= box.lo.x && lo.x <= box.hi.x && hi.y >= box.lo.y && lo.y <= box.hi.y))
        return;
    const bool inside = lo.x >= box.lo.x && hi.x <= box.hi.x && lo.y >= box.lo.y && hi.y <= box.hi.y;
    const double piece = std::max(hi.x - lo.x, hi.y - lo.y);
    const double small = kBoxPieceFraction * std::min(box.hi.x - box.lo.x, box.hi.y - box.lo.y);
    if (inside || halvings == 0 || piece <= small) {
        first = std::min(first, t0);
        last = std::max(last, t1);
        return;
    }
    BezierCurveD left;
    BezierCurveD right;
    c.Split(left, right, 0.5);
    const double middle = 0.5 * (t0 + t1);
    WidenToPartsInBox(left, box, t0, middle, halvings - 1, first, last);
    WidenToPartsInBox(right, box, middle, t1, halvings - 1, first, last);
}

// c cut to the part of it from where it first meets the box to where it last leaves
// it; false, c as it was, when it misses the box. A curve wholly inside is kept as it is.
bool CutToBox(BezierCurveD& c, const CUDTapeUtils::LayingBox& box)
{
    for (int k = 0; k < 4; ++k) {
        const Point3d& p = c.GetControlPoint(k);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    if (!box.bounded)
        return true;
    double first = 2.0;
    double last = -1.0;
    WidenToPartsInBox(c, box, 0.0, 1.0, kBoxHalvings, first, last);
    if (first > last)
        return false;
    if (first == 0.0 && last == 1.0)
        return true;
    BezierCurveD before;
    BezierCurveD upToLast;
    BezierCurveD after;
    c.Split(upToLast, after, last);
    if (first > 0.0)
        upToLast.Split(before, c, first / last);
    else
        c = upToLast;
    return true;
}

int SideOf(const Point2d& a, const Point2d& b, const Point2d& p)
{
    const double c = (b - a).perp_dot(p - a);
    return c > 0.0 ? 1 : (c < 0.0 ? -1 : 0);
}
} // namespace

CUDTapePath* CUDTapeGroup::add_path(Point2d start, Point2d end)
{
    auto* path = new CUDTapePath(*this);
    path->SetOrig(start);
    path->SetEnd(end);
    paths.push_back(path);
    return path;
}

bool CUDTapeGroup::lay_path(Point2d start, Point2d end, const CUDTapeUtils::LayingBox& box)
{
    if (!box.Clip(start, end))
        return false;
    add_path(start, end);
    return true;
}

void CUDTapeGroup::make_paths_radial(CSailMold* mold, int w, const CUDTapeUtils::LayingBox& box)
{
    const int h = w / 2;
    const Point2d P1 = edgePoints[0], P2 = edgePoints[1], P3 = edgePoints[2], P4 = edgePoints[3];
    const Point2d d1 = P2 - P1;
    // Without an edge 1 there is no direction to lay paths in.
    if (d1.norm() == 0.0)
        return;
    const double H = d1.angle_between(P4 - P3);
    const Point2d M = (P3 + P4) * 0.5;
    const double k = d1.perp_dot(M - P1) < 0.0 ? -h : h;
    const Point2d S0 = Left(P1, d1, k);
    const Point2d E0 = Left(P2, d1, k);
    const Point2d S1 = Right(P3, P4 - P3, k);

    if (overlap == 0) {
        const double a = angle;
        if (numPaths <= 0 && !(a > 0.0))
            return;
        int count = numPaths;
        double step = 0.0;
        if (a != 0.0) {
            step = H < 0.0 ? -a : a;
            if (numPaths <= 0)
                count = std::min(modelunits::truncate(H / step), kMaxPaths - 1) + 1;
        } else if (count > 1) {
            step = H / (count - 1);
        }
        count = std::min(count, kMaxPaths);
        const double total = (count - 1) * step;
        // A ray that meets nothing on the mold lays no tape: its end would stay at the
        // trial end, as far out as the stored edge 1 reaches, which bounds nothing.
        for (int i = 0; i < count; ++i) {
            const double t = count < 2 ? 0.0 : spread_param(i, count);
            const Point2d start = S0 * (1.0 - t) + S1 * t;
            Point2d end = count < 2 ? start + d1 : start + d1.rotate(t * total);
            if (trim_radial_end(start, end, h, mold))
                lay_path(start, end, box);
        }
        return;
    }

    // Packed: each tape overlaps the previous one by the overlap at its far edge. Each is
    // laid from the last, so a tape that misses the mold, or whose overlap with the last
    // meets nothing on it, ends the packing, as a parallel line that misses does: the
    // next would be placed from nothing on the sail.
    const double v = k < 0.0 ? -(h - overlap) : (h - overlap);
    int count = std::min(numPaths, kMaxPaths);
    if (numPaths <= 0) {
        count = 0;
        Point2d cs = S0;
        Point2d F = S0 + d1;
        bool met = trim_radial_end(S0, F, h, mold);
        const Point2d B = S0.translate_toward(E0, h);
        const int p2Side = SideOf(P3, P4, P2);
        while (met && count < kMaxPaths) {
            ++count;
            const Point2d dir = F - cs;
            if (SideOf(P3, P4, Left(F, dir, k)) * p2Side < 0)
                break;
            Point2d R = Left(F, dir, v);
            if (!trim_radial_end(Left(cs, dir, v), R, h, mold))
                break;
            double t = 0.0;
            const Point2d c = GeomUtil::FindClosestPointOnLine(Right(cs, dir, k), Right(F, dir, k), R, t);
            const double turn = (c - B).angle_between(R - B);
            cs = cs.rotate_about(turn, B);
            F = F.rotate_about(turn, B);
            met = trim_radial_end(cs, F, h, mold);
        }
    }
    Point2d end = S0 + d1;
    if (count < 1 || !trim_radial_end(S0, end, h, mold) || !lay_path(S0, end, box))
        return;
    for (int j = 1; static_cast<int>(paths.size()) < count; ++j) {
        const CUDTapePath* prev = paths.back();
        const Point2d dir = prev->GetEnd() - prev->GetOrig();
        Point2d R = Left(prev->GetEnd(), dir, v);
        if (!trim_radial_end(Left(prev->GetOrig(), dir, v), R, 0, mold))
            break;
        const double f = static_cast<double>(j) / (count - 1);
        const Point2d U = S0 * (1.0 - f) + S1 * f;
        double t = 0.0;
        const Point2d c = GeomUtil::FindClosestPointOnLine(Right(U, R - U, k), Right(R, R - U, k), R, t);
        end = R.rotate_about((c - U).angle_between(R - U), U);
        if (!trim_radial_end(U, end, h, mold) || !lay_path(U, end, box))
            break;
    }
}

void CUDTapeGroup::make_paths_parallel(CSailMold* mold, int w, const CUDTapeUtils::LayingBox& box)
{
    const int h = w / 2;
    const Point2d d = edgePoints[1] - edgePoints[0];
    if (d.norm() == 0.0 || h <= 0)
        return;
    Point2d n = Unit(d).perp();
    if (source == UDTAPE_SRC_LUFF_PARALLEL)
        n = -n;
    Point2d s = edgePoints[0] + n * (w * 0.5);
    Point2d e = edgePoints[1] + n * (w * 0.5);
    const int limit = numPaths > 0 ? std::min(numPaths, kMaxPaths) : kMaxPaths;
    // A patch's outline or ellipse may lie far beyond the box: the lines short of the
    // box across the steps are passed over and the first beyond it ends the group,
    // so that only the lines across the box are trimmed to the outline.
    const Point2d corners[4] = {box.lo, box.hi, Point2d(box.lo.x, box.hi.y), Point2d(box.hi.x, box.lo.y)};
    double nearest = corners[0].dot(n);
    double farthest = nearest;
    for (const Point2d& c : corners) {
        nearest = std::min(nearest, c.dot(n));
        farthest = std::max(farthest, c.dot(n));
    }
    const int advance = w - overlap;
    for (int i = 0; i < limit; ++i, s = s + n * advance, e = e + n * advance) {
        const bool patch = style != UDTAPE_PARALLEL;
        if (patch && box.bounded) {
            const double across = s.dot(n);
            if (across > farthest ? advance >= 0 : across < nearest && advance <= 0)
                break;
            if (across > farthest || across < nearest)
                continue;
        }
        Point2d ts = s, te = e;
        const bool found = patch ? outline.FindPathEnds(ts, te, h, 0.0) : CUDTapeUtils::FindPathEnds(ts, te, mold, h, 0);
        if (!found)
            break;
        lay_path(ts, te, box);
    }
}

void CUDTapeGroup::make_paths_fiber(const CUDTapeUtils::LayingBox& box)
{
    const int count = std::min(numPaths, kMaxPaths);
    for (int i = 0; i < count; ++i) {
        // The linked group's last path already lays the shared edge.
        if (i == 0 && linkIdEdge1 != 0)
            continue;
        const double t = count < 2 ? 0.0 : spread_param(i, count);
        BezierCurveD centre;
        for (int k = 0; k < 4; ++k)
            centre.SetControlPoint(k, edgeCurves[0].GetControlPoint(k) * (1.0 - t) +
                                          edgeCurves[1].GetControlPoint(k) * t);
        if (!CutToBox(centre, box))
            continue;
        CUDTapePath* path = add_path(XZ(centre.GetControlPoint(0)), XZ(centre.GetControlPoint(3)));
        path->SetCurve(centre);
        path->SetUseCurve(true);
    }
}

std::vector<CUDTapePath*> CUDTapeGroup::GetFiberSubPaths(CSailMold* mold, CUDTapeMachine* machine)
{
    if (!fiberPathsDirty || !machine)
        return fiberPaths;
    for (CUDTapePath* p : fiberPaths)
        delete p;
    fiberPaths.clear();
    const double L = machine->GetFiberOverlap() / 2.0;
    for (CUDTapePath* path : paths) {
        const BezierCurveD curve = path->GetCurve();
        const std::vector<double> ts = path->GetCurveSegmentPositions();
        for (size_t i = 1; i < ts.size(); ++i) {
            const Point3d A = curve.Evaluate(ts[i - 1]);
            const Point3d B = curve.Evaluate(ts[i]);
            if ((B - A).norm() <= 10.0)
                continue;
            Point3d T0 = curve.TangentAt(ts[i - 1]);
            Point3d T1 = curve.TangentAt(ts[i]);
            if (T0.norm() > 0.0)
                T0 = T0 / T0.norm();
            if (T1.norm() > 0.0)
                T1 = T1 / T1.norm();
            auto* sub = new CUDTapePath(*this);
            sub->SetOrig(XZ(A - T0 * L));
            sub->SetEnd(XZ(B + T1 * L));
            sub->ProjectSubPathsToSegments(*machine, config, Unit(Point2d(-T0.z, T0.x)), Unit(Point2d(-T1.z, T1.x)));
            fiberPaths.push_back(sub);
        }
    }
    const int w = machine->GetTapeWidth(config);
    for (CUDTapePath* sub : fiberPaths)
        sub->UpdatePath(mold, w, *machine);
    fiberPathsDirty = false;
    return fiberPaths;
}

double CUDTapeGroup::GetPathSpreadParam(int i) const { return spread_param(i, numPaths); }

double CUDTapeGroup::spread_param(int i, int count) const
{
    if (count < 2)
        return 0.0;
    const double u = static_cast<double>(i) / (count - 1);
    double r = spread > 0.0 ? std::pow(u, spread) : 1.0 - std::pow(1.0 - u, -spread);
    if (r == 0.5)
        return r;
    const double w = std::fabs(weight);
    if (r < 0.5) {
        const double q = 2.0 * r;
        return weight < 0.0 ? 0.5 * (1.0 - std::pow(1.0 - q, w)) : 0.5 * std::pow(q, w);
    }
    const double q = 2.0 * (r - 0.5);
    return weight > 0.0 ? 0.5 + 0.5 * (1.0 - std::pow(1.0 - q, w)) : 0.5 + 0.5 * std::pow(q, w);
}

Point2d CUDTapeGroup::FindRadialEndPoint(Point2d start, Point2d end, int halfWidth, CSailMold* mold) const
{
    trim_radial_end(start, end, halfWidth, mold);
    return end;
}

bool CUDTapeGroup::trim_radial_end(Point2d start, Point2d& end, int halfWidth, CSailMold* mold) const
{
    // A line through a point that is not finite crosses nothing.
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y))
        return false;
    if (style == UDTAPE_RADIAL_PATCH)
        return outline.FindPathEnds(start, end, halfWidth, 0.0);
    return CUDTapeUtils::FindPathEnds(start, end, mold, halfWidth, 0);
}
