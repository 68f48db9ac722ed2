// The NURBS curve: initialisation, its archive, evaluation through the polynomial
// basis, tessellation, control-polygon measures and the surface-style queries.
#include "geometry/curves/CNURBSCurve.h"

#include "geometry/detail/NURBSArchive.h"
#include "geometry/detail/NURBSControlNet.h"
#include "geometry/detail/NURBSQueries.h"
#include "geometry/NewArray.h"
#include "platform/Archive.h"

#include <algorithm>

// Holds a rational curve as homogeneous control points and float knots, and evaluates it from a
// table of polynomial coefficients built from the knots and the degree. Init and loading both end
// in RebuildBasis, which refreshes that table and marks the sample tables stale. Evaluate turns
// the unit parameter into a knot value, finds its span, blends the control points of that span and
// divides by the weight; TessellateSurface does the same blending from precomputed samples. The
// surface-style queries wrap the curve in an adapter and pass it to the nurbsqueries functions.
IMPLEMENT_SERIAL(CNURBSCurve, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kMaxOrder = nurbsbasis::kMaxDegree + 1;
// The bounding-box answers of a curve without control points: the int extremes.
constexpr double kNoMin = 2147483647.0;
// The empty minimum lies above the empty maximum, so the box is inverted. Joining it to another
// box by min and max gives back the other box, as long as that one stays within the int range.
constexpr double kNoMax = -2147483648.0;

// The curve as a surface whose second parameter changes nothing.
class CurveAsSurface : public nurbsqueries::Evaluator {
public:
    // Keeps a reference to the curve and reads the knot width once, so the adapter must not
    // outlive the curve or a change of its knots. The queries below build it as a temporary for
    // one call.
    explicit CurveAsSurface(const CNURBSCurve& curve)
        : m_curve(curve), m_width(nurbsbasis::KnotWidth(curve.GetKnots(), curve.GetDegree()))
    {
    }
    Point3d At(double u, double, Point3d& Cu, Point3d& Cv) const override
    {
        Cv = Point3d();
        const Point3d c = m_curve.Evaluate(u, Cu);
        // Evaluate differentiates by the knot parameter, but the queries work in unit u, so the
        // chain rule brings in the knot width: with a width of 4, a derivative of 0.5 becomes 2.
        Cu *= m_width;
        return c;
    }

private:
    const CNURBSCurve& m_curve;
    double m_width;
};

} // namespace

CNURBSCurve::CNURBSCurve()
{
    colour = colourRef(0.3f, 0.1f, 0.8f);
    colour.a = 0.45f;
}

CNURBSCurve::~CNURBSCurve() = default;

void CNURBSCurve::Init(const Point4d* cp, int degree_, int n, const float* knots_)
{
    if (degree_ < 0 || degree_ > nurbsbasis::kMaxDegree || n < 0 || (n > 0 && cp == nullptr))
        return;
    degree = degree_;
    order = degree_ + 1;
    controlPointCount = n;
    // Four control points of degree 3 have order 4 and need 8 knots; a caller's knot array must
    // hold that many.
    knotCount = n + order;
    controlPoints.assign(cp, cp + n);
    if (knots_)
        knots.assign(knots_, knots_ + knotCount);
    else
        knots = nurbsbasis::DefaultKnots(n, order);
    RebuildBasis();
}

void CNURBSCurve::Init(const double* cp, int degree_, int n, const float* knots_)
{
    // Checked before the vector is sized, because a negative n cast to size_t would be enormous.
    // The degree is left to the other Init.
    if (n < 0 || (n > 0 && cp == nullptr))
        return;
    std::vector<Point4d> points(static_cast<size_t>(n));
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = Point4d(cp[4 * i], cp[4 * i + 1], cp[4 * i + 2], cp[4 * i + 3]);
    Init(points.data(), degree_, n, knots_);
}

void CNURBSCurve::RebuildBasis()
{
    coefficients = nurbsbasis::BuildCoefficients(knots, degree, controlPointCount);
    nonEmptySpans = nurbsbasis::CountNonEmptySpans(knots);
    // The next SetTessellations must rebuild its tables even for an unchanged n, since they were
    // sampled from the old knots.
    samplesCurrent = false;
}

void CNURBSCurve::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CNURBSCurve));
    if (ar.IsStoring()) {
        ar << controlPointCount << degree;
        nurbsarchive::WriteControlPoints(ar, controlPoints);
        nurbsarchive::WriteKnots(ar, knots);
        nurbsarchive::WriteColour(ar, colour);
        return;
    }
    ar.GetObjectSchema();
    int n = 0;
    int p = 0;
    ar >> n >> p;
    // Everything is read and checked before the curve changes, so a damaged archive
    // leaves the curve as it was.
    std::vector<Point4d> points = nurbsarchive::ReadControlPoints(ar);
    // Compared in the wider type, so that a large stored size is not cut down to fit an int. A
    // negative n can match no size.
    if (static_cast<long long>(points.size()) != n)
        nurbsarchive::ThrowInconsistent(ar);
    std::vector<float> loadedKnots = nurbsarchive::ReadKnots(ar);
    if (!nurbsbasis::IsConsistent(p, n, static_cast<long long>(loadedKnots.size())))
        nurbsarchive::ThrowInconsistent(ar);
    const colourRef loadedColour = nurbsarchive::ReadColour(ar);

    controlPoints = std::move(points);
    knots = std::move(loadedKnots);
    colour = loadedColour;
    controlPointCount = n;
    degree = p;
    order = p + 1;
    knotCount = static_cast<int>(knots.size());
    RebuildBasis();
}

int CNURBSCurve::GetUKnotSpan(double t) const { return nurbsbasis::FindSpan(knots, degree, t, degree); }

int CNURBSCurve::IndexToSpan(double i) const { return nurbsbasis::IndexToSpan(knots, i); }

// Only the control points from span - degree to span act on a span: for degree 3 and span 5 these
// are points 2 to 5. The sums stay homogeneous, and the callers divide by the weight.
void CNURBSCurve::WeightedSums(int span, const float* N, const float* dN, Point4d& A, Point4d& D) const
{
    A = Point4d();
    D = Point4d();
    for (int i = 0; i < order; ++i) {
        const Point4d& P = controlPoints[static_cast<size_t>(span - degree + i)];
        A += P * static_cast<double>(N[i]);
        D += P * static_cast<double>(dN[i]);
    }
}

Point3d CNURBSCurve::Evaluate(double u) const
{
    Point3d d;
    return Evaluate(u, d);
}

Point3d CNURBSCurve::Evaluate(double u, Point3d& d) const
{
    d = Point3d();
    if (!CanEvaluate())
        return Point3d();
    const float t = nurbsbasis::KnotParameter(knots, degree, u);
    const int span = GetUKnotSpan(t);
    float N[kMaxOrder];
    float dN[kMaxOrder];
    nurbsbasis::EvaluateBasis(coefficients, degree, span, t, N, dN);
    Point4d A;
    Point4d D;
    WeightedSums(span, N, dN, A, D);
    // The reciprocal of the weight is rounded to float, as stored shapes were made so.
    const double r = static_cast<float>(1.0 / A.w);
    const Point3d c(A.x * r, A.y * r, A.z * r);
    // Quotient rule for the division by the weight. With A = (4, 0, 0, 2) and D = (6, 0, 0, 1), r
    // is 0.5 and c.x is 2, so d.x is (6 - 2 * 1) * 0.5 = 2.
    d = Point3d((D.x - c.x * D.w) * r, (D.y - c.y * D.w) * r, (D.z - c.z * D.w) * r);
    return c;
}

void CNURBSCurve::SetTessellations(int n)
{
    if (n == tessellations && samplesCurrent)
        return;
    tessellations = n;
    nurbsbasis::BuildSamples(knots, coefficients, degree, n, samples);
    samplesCurrent = true;
}

void CNURBSCurve::TessellateSurface(int n)
{
    // An unusable request leaves the earlier points and sample tables in place.
    if (n < 1 || !CanEvaluate())
        return;
    SetTessellations(n);
    tessellatedPoints.resize(static_cast<size_t>(n) + 1);
    for (size_t k = 0; k < tessellatedPoints.size(); ++k) {
        Point4d A;
        Point4d D;
        // The tables hold order entries per sample, one after another: with order 4, sample 2
        // starts at entry 8.
        const size_t at = k * static_cast<size_t>(order);
        WeightedSums(samples.spans[k], &samples.values[at], &samples.derivatives[at], A, D);
        const double r = static_cast<float>(1.0 / A.w);
        tessellatedPoints[k] = Point3d(A.x * r, A.y * r, A.z * r);
    }
}

double CNURBSCurve::GetLength() const
{
    double length = 0.0;
    for (size_t i = 1; i < controlPoints.size(); ++i)
        length += (controlPoints[i] - controlPoints[i - 1]).norm();
    return length;
}

Point3d CNURBSCurve::GetBBmin() const
{
    if (controlPoints.empty())
        return Point3d(kNoMin, kNoMin, kNoMin);
    // Starting from a real control point keeps the empty-box value out of the result.
    const Point4d first = controlPoints[0].weight();
    Point3d lo(first.x, first.y, first.z);
    for (const Point4d& cp : controlPoints) {
        const Point4d p = cp.weight();
        lo = Point3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    }
    return lo;
}

Point3d CNURBSCurve::GetBBmax() const
{
    if (controlPoints.empty())
        return Point3d(kNoMax, kNoMax, kNoMax);
    const Point4d first = controlPoints[0].weight();
    Point3d hi(first.x, first.y, first.z);
    for (const Point4d& cp : controlPoints) {
        const Point4d p = cp.weight();
        hi = Point3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    return hi;
}

// Knots and degree stay the same, so the basis and sample tables remain valid; tessellatedPoints
// keeps the old positions until the next TessellateSurface.
void CNURBSCurve::RotateCP(MyMatrix& m) { nurbscontrolnet::Transform(controlPoints, m); }

void CNURBSCurve::SetColour(double r, double g, double b, double a)
{
    colour = colourRef(r, g, b);
    colour.a = static_cast<float>(a);
}

bool CNURBSCurve::PointAtXZ(Point3d& p) const { return nurbsqueries::PointAtXZ(CurveAsSurface(*this), p, true); }

bool CNURBSCurve::PointAtX(Point3d& p, double u) const { return nurbsqueries::PointAtX(CurveAsSurface(*this), p, u); }

bool CNURBSCurve::PointAtZ(Point3d& p, double u) const { return nurbsqueries::PointAtZ(CurveAsSurface(*this), p, u); }

Point3d* CNURBSCurve::GetSurfacePoints(Point3d a, Point3d b, int n) const
{
    return newarray::CopyOrNull(nurbsqueries::SurfacePoints(CurveAsSurface(*this), a, b, n, true));
}

Point3d* CNURBSCurve::GetSurfacePoints(Point3d a, Point3d b, int n, double u) const
{
    return newarray::CopyOrNull(nurbsqueries::SurfacePointsAtU(CurveAsSurface(*this), a, b, n, u));
}

Point3d* CNURBSCurve::GetVerticalSurfacePoints(Point3d a, Point3d b, int n, double u) const
{
    return newarray::CopyOrNull(nurbsqueries::VerticalSurfacePoints(CurveAsSurface(*this), a, b, n, u));
}

Point3d* CNURBSCurve::GetMesh(int nAcross, int nUp) const
{
    return newarray::CopyOrNull(nurbsqueries::Mesh(CurveAsSurface(*this), nAcross, nUp, true));
}

Point3d* CNURBSCurve::EvaluateRight(int n) const
{
    // The second parameter changes nothing, so the edge where it is 1 is the curve itself.
    // EvaluateBase and EvaluateTop hold u instead, which is why they repeat one end point.
    return newarray::CopyOrNull(nurbsqueries::IsoLine(CurveAsSurface(*this), n, true, 1.0));
}

Point3d* CNURBSCurve::EvaluateBase(int n) const
{
    return newarray::CopyOrNull(nurbsqueries::IsoLine(CurveAsSurface(*this), n, false, 0.0));
}

Point3d* CNURBSCurve::EvaluateTop(int n) const
{
    return newarray::CopyOrNull(nurbsqueries::IsoLine(CurveAsSurface(*this), n, false, 1.0));
}
