// The bicubic patch: construction from boundary curves, from a sextic-bounded patch and
// from points, its row and column curves, evaluation, tangents, net editing, rotation
// and the text dumps.
#include "geometry/curves/CubicBezierPatch.h"

#include "geometry/curves/BezierPatch.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SexticBezierCurve.h"
#include "geometry/detail/CubicBernstein.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/NewArray.h"
#include "platform/NumericLocale.h"

#include <algorithm>
#include <cmath>
#include <memory>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// Grids finer than this many samples a side (a step of 0.0005, ten times finer than
// anything the sail asks for) are refused rather than allocated.
constexpr int kMaxGridSamples = 2001;

// 1 - trunc(-1/step): the sample count of a grid side; 0 for a step that is not
// positive and finite or that would pass the grid limit.
int CubicPatchGridCount(double step) { return curvesamples::GridCount(step, kMaxGridSamples); }

// The number of samples BezierCurve::Evaluate(t0, 1, step) gives, which bounds what a
// window grid may read of it.
int CurveSampleCount(double t0, double step)
{
    return std::min(BezierCurve::SampleCount(t0, 1.0, step), kMaxGridSamples);
}

Point3d Unit(const Point3d& v) { return v * (1.0 / v.norm()); }

// What Point3i(v) holds, in the grid loops' own inline form: each coordinate rounded
// half up.
Point3i RoundedPoint(const Point3d& v) { return Point3i(roundHalfUp(v.x), roundHalfUp(v.y), roundHalfUp(v.z)); }

// A curve point or tangent rounded to model units, as a double vector again.
Point3d Rounded(const Point3d& v) { return Point3d(RoundedPoint(v)); }

// The unit surface normal (dS/dt) x (dS/ds) from the rounded tangents. Tangents of a
// sail-sized patch are some 1e5 units long; their product is formed in doubles, where
// it is exact.
inline Point3d UnitNormal(const Point3d& alongT, const Point3d& alongS)
{
    const Point3d n = alongT.cross_prod(alongS);
    return n * (1.0 / std::sqrt(n.normSquared()));
}

// Moves the inner point `inner` of a row along its direction from the row end `end` to
// the distance chord * proportion. A zero-length handle has no direction and keeps its
// point, as does a proportion that a zero-length reference row leaves undefined.
void RescaleHandle(Point3i& inner, const Point3i& end, double chord, double proportion)
{
    const Point3d handle = Point3d(inner - end);
    const double length = handle.norm();
    if (!(length > 0.0) || !std::isfinite(proportion))
        return;
    inner = end + Unit(handle) * chord * proportion;
}

// The four points of a sextic reduced to a cubic.
void Reduced(const SexticBezierCurve& sextic, Point3i out[4])
{
    std::unique_ptr<BezierCurve> cubic(sextic.Reduce());
    for (int i = 0; i < 4; ++i)
        out[i] = cubic->GetControlPoint(i);
}

// The bicubic net of a sextic-bounded patch: each net row reduced to a cubic, then each
// column of those cubics reduced again. Only rows and columns 0, 1, 5 and 6 of the
// sextic net reach the result.
void ReduceNet(const BezierPatch& sextic, BezierCurve (&rows)[4])
{
    Point3i reducedRows[7][4];
    for (int k = 0; k < 7; ++k)
        Reduced(sextic.GetNetRow(k), reducedRows[k]);
    for (int j = 0; j < 4; ++j) {
        Point3i column[7];
        for (int k = 0; k < 7; ++k)
            column[k] = reducedRows[k][j];
        SexticBezierCurve c;
        c.SetControlPoints(column);
        Point3i reduced[4];
        Reduced(c, reduced);
        for (int i = 0; i < 4; ++i)
            rows[i].GetControlPoint(j) = reduced[i];
    }
}

} // namespace

CubicBezierPatch::CubicBezierPatch() = default;

CubicBezierPatch::CubicBezierPatch(BezierCurve* bottom, BezierCurve* top, BezierCurve* left, BezierCurve* right)
{
    {
        const BezierPatch sextic(bottom, top, left, right);
        ReduceNet(sextic, m_controlRows);
    }

    // The inner handles of rows 1 and 2 keep their directions and take the proportions
    // of the bottom and top rows: row 1 follows the bottom, row 2 the top.
    auto P = [this](int i, int j) -> Point3i& { return m_controlRows[i].GetControlPoint(j); };
    auto length = [](const Point3i& a, const Point3i& b) { return Point3d(a - b).norm(); };
    const double c0 = length(P(0, 3), P(0, 0));
    const double a0 = length(P(0, 1), P(0, 0)) / c0;
    const double b0 = length(P(0, 2), P(0, 3)) / c0;
    const double c1 = length(P(1, 3), P(1, 0));
    RescaleHandle(P(1, 1), P(1, 0), c1, a0);
    RescaleHandle(P(1, 2), P(1, 3), c1, b0);
    const double c3 = length(P(3, 3), P(3, 0));
    const double a3 = length(P(3, 1), P(3, 0)) / c3;
    const double b3 = length(P(3, 2), P(3, 3)) / c3;
    const double c2 = length(P(2, 3), P(2, 0));
    RescaleHandle(P(2, 1), P(2, 0), c2, a3);
    RescaleHandle(P(2, 2), P(2, 3), c2, b3);

    finish_construction();
}

CubicBezierPatch::CubicBezierPatch(BezierPatch* patch)
{
    ReduceNet(*patch, m_controlRows);
    finish_construction();
}

CubicBezierPatch::CubicBezierPatch(const Point3d* points)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_controlRows[i].GetControlPoint(j) = Point3i(points[4 * i + j]);
    finish_construction();
}

CubicBezierPatch::CubicBezierPatch(const CubicBezierPatch& other)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_controlRows[i].GetControlPoint(j) = other.m_controlRows[i].GetControlPoint(j);
    finish_construction();
}

CubicBezierPatch& CubicBezierPatch::operator=(const CubicBezierPatch& other)
{
    if (this == &other)
        return *this;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_controlRows[i].GetControlPoint(j) = other.m_controlRows[i].GetControlPoint(j);
    m_left = m_right = m_top = m_bottom = nullptr;
    m_sCurve = BezierCurve();
    m_tCurve = BezierCurve();
    finish_construction();
    return *this;
}

void CubicBezierPatch::finish_construction()
{
    drop_control_poly();
    for (BezierCurve& row : m_controlRows) {
        const Point3i pts[4] = {row.GetControlPoint(0), row.GetControlPoint(1), row.GetControlPoint(2),
                                row.GetControlPoint(3)};
        row.SetControlPoints(pts);
    }
    build_vert_and_horz_curves();
}

void CubicBezierPatch::build_vert_and_horz_curves()
{
    for (int i = 0; i < 4; ++i) {
        const Point3i row[4] = {m_controlRows[i].GetControlPoint(0), m_controlRows[i].GetControlPoint(1),
                                m_controlRows[i].GetControlPoint(2), m_controlRows[i].GetControlPoint(3)};
        m_rowCurves[i].SetControlPoints(row);
    }
    for (int j = 0; j < 4; ++j) {
        const Point3i column[4] = {m_controlRows[0].GetControlPoint(j), m_controlRows[1].GetControlPoint(j),
                                   m_controlRows[2].GetControlPoint(j), m_controlRows[3].GetControlPoint(j)};
        m_columnCurves[j].SetControlPoints(column);
    }
}

void CubicBezierPatch::drop_control_poly()
{
    m_controlPoly.clear();
    m_outline.clear();
}

// ---- Evaluation

BezierCurve* CubicBezierPatch::Evaluate_U(double t)
{
    const cubicbernstein::Weights w = cubicbernstein::PointWeights(t);
    Point3i pts[4];
    for (int j = 0; j < 4; ++j)
        pts[j] = m_columnCurves[j].Evaluate(w);
    m_sCurve.SetControlPoints(pts);
    return &m_sCurve;
}

BezierCurve* CubicBezierPatch::Evaluate_V(double s)
{
    const cubicbernstein::Weights w = cubicbernstein::PointWeights(s);
    Point3i pts[4];
    for (int i = 0; i < 4; ++i)
        pts[i] = m_rowCurves[i].Evaluate(w);
    m_tCurve.SetControlPoints(pts);
    return &m_tCurve;
}

Point3i CubicBezierPatch::EvaluateP(double s, double t) { return Evaluate_U(t)->Evaluate(s); }

Point3i* CubicBezierPatch::Evaluate(double ds, double dt)
{
    const std::vector<Point3i> grid = Grid(ds, dt);
    return grid.empty() ? nullptr : newarray::Copy(grid);
}

std::vector<Point3i> CubicBezierPatch::Grid(double ds, double dt)
{
    const int ns = CubicPatchGridCount(ds);
    const int nt = CubicPatchGridCount(dt);
    if (ns == 0 || nt == 0)
        return {};
    std::vector<Point3i> out(static_cast<std::size_t>(ns) * nt);
    sample_columns(0.0, ds, ns, 0.0, dt, nt, out);
    return out;
}

Point3i* CubicBezierPatch::Evaluate(double s0, double ds, double t0, double dt, int* ns, int* nt)
{
    return newarray::Copy(Grid(s0, ds, t0, dt, ns, nt));
}

std::vector<Point3i> CubicBezierPatch::Grid(double s0, double ds, double t0, double dt, int* ns, int* nt)
{
    int countS = 0;
    int countT = 0;
    if (CubicPatchGridCount(ds) > 0 && CubicPatchGridCount(dt) > 0 && std::isfinite(s0) && std::isfinite(t0)) {
        // With a non-zero start the s count stops one step before the last sample in
        // [0, 1] while the t count keeps it; callers have always had the grid this way.
        countS = truncate((1.0 - s0) / ds + 1.0);
        if (s0 != 0.0)
            while (countS > 0 && s0 + countS * ds > 1.0)
                --countS;
        countT = truncate((1.0 - t0) / dt + 1.0);
        if (t0 != 0.0)
            while (countT > 0 && t0 + (countT - 1) * dt > 1.0)
                --countT;
        countS = std::clamp(countS, 0, CurveSampleCount(s0, ds));
        countT = std::clamp(countT, 0, CurveSampleCount(t0, dt));
    }
    if (countS == 0 || countT == 0)
        countS = countT = 0;
    *ns = countS;
    *nt = countT;
    std::vector<Point3i> out(static_cast<std::size_t>(countS) * countT);
    if (countS == 0)
        return out;
    sample_columns(s0, ds, countS, t0, dt, countT, out);
    return out;
}

void CubicBezierPatch::sample_columns(double s0, double ds, int ns, double t0, double dt, int nt,
                                      std::span<Point3i> out)
{
    // Each grid column is the curve through the control rows' samples at its s, sampled
    // up the column; every column takes the same parameters, found once.
    std::vector<Point3i> rows[4];
    for (int i = 0; i < 4; ++i)
        rows[i] = m_controlRows[i].Sample(s0, 1.0, ds);
    const curvesamples::Sampling up = curvesamples::Parameters(t0, 1.0, dt);
    const int sampled = std::min(nt, static_cast<int>(up.at.size()));
    std::vector<cubicbernstein::Weights> weights(sampled);
    for (int m = 0; m < sampled; ++m)
        weights[m] = cubicbernstein::PointWeights(up.at[m]);
    for (int k = 0; k < ns; ++k) {
        const Point3d column[4] = {Point3d(rows[0][k]), Point3d(rows[1][k]), Point3d(rows[2][k]), Point3d(rows[3][k])};
        Point3i* to = out.data() + static_cast<std::size_t>(k) * nt;
        for (int m = 0; m < sampled; ++m)
            to[m] = RoundedPoint(cubicbernstein::Combine(column, weights[m]));
        std::fill(to + sampled, to + nt, Point3i());
    }
}

Point3d* CubicBezierPatch::GetSurfaceNormals(double ds, double dt)
{
    const int ns = CubicPatchGridCount(ds);
    const int nt = CubicPatchGridCount(dt);
    if (ns == 0 || nt == 0)
        return nullptr;
    // The normal at (s, t) crosses the tangent of the t-curve of s with that of the
    // s-curve of t: one t-curve serves a whole grid column and one s-curve a whole grid
    // row, so each is built once, and so are the tangent weights of each parameter.
    std::vector<Point3d> tCurves(4 * static_cast<std::size_t>(ns));
    std::vector<cubicbernstein::Weights> alongS(ns);
    for (int k = 0; k < ns; ++k) {
        for (int i = 0; i < 4; ++i)
            tCurves[4 * k + i] = Point3d(m_rowCurves[i].Evaluate(k * ds));
        alongS[k] = cubicbernstein::TangentWeights(k * ds);
    }
    std::vector<Point3d> sCurves(4 * static_cast<std::size_t>(nt));
    std::vector<cubicbernstein::Weights> alongT(nt);
    for (int m = 0; m < nt; ++m) {
        for (int j = 0; j < 4; ++j)
            sCurves[4 * m + j] = Point3d(m_columnCurves[j].Evaluate(m * dt));
        alongT[m] = cubicbernstein::TangentWeights(m * dt);
    }
    std::vector<Point3d> out(static_cast<std::size_t>(ns) * nt);
    for (int k = 0; k < ns; ++k) {
        // Local copies: the compiler need not reload them after each store to out.
        const Point3d tCurve[4] = {tCurves[4 * k], tCurves[4 * k + 1], tCurves[4 * k + 2], tCurves[4 * k + 3]};
        const cubicbernstein::Weights atS = alongS[k];
        Point3d* to = out.data() + static_cast<std::size_t>(k) * nt;
        for (int m = 0; m < nt; ++m)
            to[m] = UnitNormal(Rounded(cubicbernstein::Combine(tCurve, alongT[m])),
                               Rounded(cubicbernstein::Combine(&sCurves[4 * m], atS)));
    }
    // The patch keeps the iso-curves of the last point, as GetSurfaceNormal leaves them.
    Evaluate_V((ns - 1) * ds);
    Evaluate_U((nt - 1) * dt);
    return newarray::Copy(out);
}

// ---- Tangents and normal

Point3d CubicBezierPatch::GetNonNormalisedTangentT(double s, double t)
{
    return Point3d(Evaluate_U(t)->TangentAt(s));
}

Point3d CubicBezierPatch::GetNonNormalisedTangentS(double s, double t)
{
    return Point3d(Evaluate_V(s)->TangentAt(t));
}

Point3d CubicBezierPatch::GetTangentT(double s, double t)
{
    const Point3d d = GetNonNormalisedTangentT(s, t);
    return d / d.norm();
}

Point3d CubicBezierPatch::GetTangentS(double s, double t)
{
    const Point3d d = GetNonNormalisedTangentS(s, t);
    return d / d.norm();
}

double CubicBezierPatch::GetXTangent(double s, double t) { return GetNonNormalisedTangentT(s, t).x; }

double CubicBezierPatch::GetZTangentDT(double s, double t) { return GetNonNormalisedTangentT(s, t).z; }

double CubicBezierPatch::GetYTangentDT(double s, double t)
{
    const Point3d d = GetNonNormalisedTangentT(s, t);
    return d.y / d.x;
}

double CubicBezierPatch::GetXTangentDS(double s, double t) { return GetNonNormalisedTangentS(s, t).x; }

double CubicBezierPatch::GetZTangent(double s, double t) { return GetNonNormalisedTangentS(s, t).z; }

double CubicBezierPatch::GetYTangentDS(double s, double t)
{
    const Point3d d = GetNonNormalisedTangentS(s, t);
    return d.y / d.z;
}

Point3d CubicBezierPatch::GetSurfaceNormal(double s, double t)
{
    const Point3d alongT(Evaluate_V(s)->TangentAt(t));
    return UnitNormal(alongT, Point3d(Evaluate_U(t)->TangentAt(s)));
}

// ---- Control points, corners and edges

Point3i CubicBezierPatch::GetControlPoint(int row, int col) const
{
    if (static_cast<unsigned>(row) > 3 || static_cast<unsigned>(col) > 3)
        return Point3i(0, 0, 0);
    return m_controlRows[row].GetControlPoint(col);
}

void CubicBezierPatch::SetControlPoint(int row, int col, Point3i p)
{
    if (static_cast<unsigned>(row) > 3 || static_cast<unsigned>(col) > 3)
        return;
    m_controlRows[row].SetControlPoint(col, p);
}

BezierCurve* CubicBezierPatch::GetLeft()
{
    m_left = &m_columnCurves[0];
    return m_left;
}

BezierCurve* CubicBezierPatch::GetRight()
{
    m_right = &m_columnCurves[3];
    return m_right;
}

BezierCurve* CubicBezierPatch::GetTop()
{
    m_top = &m_rowCurves[3];
    return m_top;
}

BezierCurve* CubicBezierPatch::GetBottom()
{
    m_bottom = &m_rowCurves[0];
    return m_bottom;
}

void CubicBezierPatch::putPointsInFloatArray(float (&a)[4][4][3]) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const Point3i& p = m_controlRows[i].GetControlPoint(j);
            a[i][j][0] = static_cast<float>(p.x);
            a[i][j][1] = static_cast<float>(p.y);
            a[i][j][2] = static_cast<float>(p.z);
        }
}

void CubicBezierPatch::GetControlsPointsFinal(Point3d* out) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = Point3d(m_controlRows[i].GetControlPoint(j));
}

// ---- Transforms and dumps

void CubicBezierPatch::RotatePatch(Point3d angles)
{
    const double cz = std::cos(angles.z);
    const double sz = std::sin(angles.z);
    const double cx = std::cos(angles.x);
    const double sx = std::sin(angles.x);
    for (BezierCurve& row : m_controlRows)
        for (int j = 0; j < 4; ++j) {
            Point3i& p = row.GetControlPoint(j);
            const double x = p.x;
            const double y = p.y;
            const double z = p.z;
            // About z, then about x; each stage truncates, as the stored shapes did.
            const int x1 = truncate(x * cz + y * sz);
            const int y1 = truncate(-x * sz + y * cz);
            const int z1 = truncate(z);
            const int y2 = truncate(y1 * cx - z1 * sx);
            const int z2 = truncate(y1 * sx + z1 * cx);
            p = Point3i(x1, y2, z2);
        }
    // The outline is dropped with the rest, so the next query builds it anew.
    finish_construction();
}

void CubicBezierPatch::reverse()
{
    for (BezierCurve& row : m_controlRows) {
        std::swap(row.GetControlPoint(0), row.GetControlPoint(3));
        std::swap(row.GetControlPoint(1), row.GetControlPoint(2));
    }
}

void CubicBezierPatch::flipAboutY()
{
    reverse();
    for (BezierCurve& row : m_controlRows)
        for (int j = 0; j < 4; ++j)
            row.GetControlPoint(j).y = -row.GetControlPoint(j).y;
}

void CubicBezierPatch::Dump(FILE* file)
{
    if (file == nullptr)
        return;
    platform::CLocaleScope locale;
    for (int j = 0; j < 4; ++j) {
        for (int axis = 0; axis < 3; ++axis) {
            for (int i = 0; i < 4; ++i) {
                const Point3i& p = m_controlRows[i].GetControlPoint(j);
                const int v = axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
                std::fprintf(file, "%8.4f ", static_cast<double>(v));
            }
            std::fprintf(file, "\n");
        }
    }
    std::fprintf(file, "\n\n");
}

void CubicBezierPatch::DumpMesh(FILE* file)
{
    if (file == nullptr)
        return;
    platform::CLocaleScope locale;
    const std::vector<Point3i> grid = Grid(0.2, 0.2);
    for (int k = 0; k < 36; ++k)
        std::fprintf(file, "%8.4f %8.4f %8.4f\n", static_cast<double>(grid[k].x), static_cast<double>(grid[k].y),
                     static_cast<double>(grid[k].z));
}
