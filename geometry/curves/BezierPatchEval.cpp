// Evaluation of the sextic-bounded patch: iso-curves, points, grids, tangents, normals
// and the edges reduced to cubics.
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierPatch.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// 1 - trunc(-1/step): for a positive step 1 + trunc(1/step).
int GridCount(double step) { return modelunits::truncate(curvesamples::GridSide(step)); }

bool UsableStep(double step) { return step > 0.0 && std::isfinite(step); }

// n samples of the curve at accumulated steps from t0, as the curve's own sampling
// gives them (each term rounded). A count computed by the grid rules may exceed what
// the curve's sampling returns by one when 1/step sits just below a whole number; the
// missing sample is taken at its accumulated parameter.
std::vector<Point3i> Samples(const SexticBezierCurve& curve, double t0, double step, int n)
{
    std::vector<Point3i> out(static_cast<std::size_t>(n));
    if (n <= 0)
        return out;
    const std::vector<Point3i> sampled = curve.Sample(t0, 1.0, step);
    const int have = std::min(curvesamples::SteppedCount(t0, 1.0, step), n);
    double t = t0;
    for (int k = 0; k < n; ++k, t += step)
        out[k] = k < have ? sampled[k] : curve.Evaluate(t);
    return out;
}

// out[k*nt + m]: the seven net rows sampled along s, then a temporary sextic through
// each s sample's seven row points sampled along t.
std::vector<Point3i> NetGrid(const SexticBezierCurve (&net)[7], double s0, double ds, int ns, double t0, double dt,
                             int nt)
{
    std::vector<Point3i> grid(static_cast<std::size_t>(ns) * nt);
    std::vector<Point3i> rows[7];
    for (int k = 0; k < 7; ++k)
        rows[k] = Samples(net[k], s0, ds, ns);
    for (int i = 0; i < ns; ++i) {
        Point3i column[7];
        for (int k = 0; k < 7; ++k)
            column[k] = rows[k][i];
        SexticBezierCurve across;
        across.SetControlPoints(column);
        const std::vector<Point3i> pts = Samples(across, t0, dt, nt);
        for (int m = 0; m < nt; ++m)
            grid[static_cast<std::size_t>(i) * nt + m] = pts[m];
    }
    return grid;
}

Point3d PatchEvalToDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

} // namespace

SexticBezierCurve BezierPatch::IsoCurveU(double t) const
{
    Point3i pts[7];
    for (int l = 0; l < 7; ++l)
        pts[l] = NetColumn(l).Evaluate(t);
    SexticBezierCurve curve;
    curve.SetControlPoints(pts);
    return curve;
}

SexticBezierCurve BezierPatch::IsoCurveV(double s) const
{
    Point3i pts[7];
    for (int k = 0; k < 7; ++k)
        pts[k] = m_net[k].Evaluate(s);
    SexticBezierCurve curve;
    curve.SetControlPoints(pts);
    return curve;
}

SexticBezierCurve* BezierPatch::Evaluate_U(double t) const { return new SexticBezierCurve(IsoCurveU(t)); }

SexticBezierCurve* BezierPatch::Evaluate_V(double s) const { return new SexticBezierCurve(IsoCurveV(s)); }

Point3i BezierPatch::EvaluateP(double s, double t) const { return IsoCurveU(t).Evaluate(s); }

Point3i* BezierPatch::Evaluate(double ds, double dt) const
{
    if (!UsableStep(ds) || !UsableStep(dt))
        return nullptr;
    return newarray::Copy(Grid(ds, dt));
}

std::vector<Point3i> BezierPatch::Grid(double ds, double dt) const
{
    if (!UsableStep(ds) || !UsableStep(dt))
        return {};
    return NetGrid(m_net, 0.0, ds, GridCount(ds), 0.0, dt, GridCount(dt));
}

Point3i* BezierPatch::Evaluate(double s0, double ds, double t0, double dt, int* ns, int* nt) const
{
    if (!UsableStep(ds) || !UsableStep(dt)) {
        *ns = 0;
        *nt = 0;
        return nullptr;
    }
    // The two counts stop differently: with a non-zero start the s count drops the
    // last sample that still lies in [0, 1], the t count keeps it. Stored layouts were
    // cut with these counts.
    int cs = modelunits::truncate((1.0 - s0) / ds + 1.0);
    if (s0 != 0.0)
        while (cs > 0 && s0 + cs * ds > 1.0)
            --cs;
    int ct = modelunits::truncate((1.0 - t0) / dt + 1.0);
    if (t0 != 0.0)
        while (ct > 0 && t0 + (ct - 1) * dt > 1.0)
            --ct;
    // A window starting beyond the far edge holds no sample.
    if (cs < 0)
        cs = 0;
    if (ct < 0)
        ct = 0;
    *ns = cs;
    *nt = ct;
    return newarray::Copy(NetGrid(m_net, s0, ds, cs, t0, dt, ct));
}

Point3d BezierPatch::GetNonNormalisedTangentT(double s, double t) const
{
    return PatchEvalToDouble(IsoCurveU(t).TangentAt(s));
}

Point3d BezierPatch::GetNonNormalisedTangentS(double s, double t) const
{
    return PatchEvalToDouble(IsoCurveV(s).TangentAt(t));
}

double BezierPatch::GetXTangent(double s, double t) const { return GetNonNormalisedTangentT(s, t).x; }

double BezierPatch::GetZTangent(double s, double t) const { return GetNonNormalisedTangentS(s, t).z; }

Point3d BezierPatch::GetSurfaceNormal(double s, double t) const
{
    const Point3d alongT = GetNonNormalisedTangentS(s, t);
    const Point3d alongS = GetNonNormalisedTangentT(s, t);
    const Point3d n = alongT.cross_prod(alongS);
    return n * (1.0 / n.norm());
}

Point3d* BezierPatch::GetSurfaceNormals(double ds, double dt) const
{
    if (!UsableStep(ds) || !UsableStep(dt))
        return nullptr;
    const int ns = GridCount(ds);
    const int nt = GridCount(dt);
    std::vector<Point3d> normals(static_cast<std::size_t>(ns) * nt);
    // Plain multiples of the steps, not the accumulated sums of the point grid.
    for (int m = 0; m < nt; ++m)
        for (int k = 0; k < ns; ++k)
            normals[static_cast<std::size_t>(k) * nt + m] = GetSurfaceNormal(k * ds, m * dt);
    return newarray::Copy(normals);
}

BezierCurve* BezierPatch::GetBottom() const { return m_net[0].Reduce(); }

BezierCurve* BezierPatch::GetTop() const { return m_net[6].Reduce(); }

BezierCurve* BezierPatch::GetLeft() const { return NetColumn(0).Reduce(); }

BezierCurve* BezierPatch::GetRight() const { return NetColumn(6).Reduce(); }
