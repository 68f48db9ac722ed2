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

void CUDTapeGroup::make_paths_radial(CSailMold* mold, int w)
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
                add_path(start, end);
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
    if (count < 1 || !trim_radial_end(S0, end, h, mold))
        return;
    add_path(S0, end);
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
        if (!trim_radial_end(U, end, h, mold))
            break;
        add_path(U, end);
    }
}

void CUDTapeGroup::make_paths_parallel(CSailMold* mold, int w)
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
    for (int i = 0; i < limit; ++i) {
        Point2d ts = s, te = e;
        const bool found = style == UDTAPE_PARALLEL ? CUDTapeUtils::FindPathEnds(ts, te, mold, h, 0)
                                                    : outline.FindPathEnds(ts, te, h, 0.0);
        if (!found)
            break;
        add_path(ts, te);
        s = s + n * (w - overlap);
        e = e + n * (w - overlap);
    }
}

void CUDTapeGroup::make_paths_fiber(CSailMold*, int)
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
