// Lists of Bezier curves queried as one curve (plane and line crossings, the piece
// between two lines, tangents and points at heights, dense sampling, the mid-length
// point) and points found on a surface held as a list of sextic-bounded patches.
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierChainD.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/curves/BezierPatch.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/NewArray.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Parameter step of the samples of BezierCurveSegmentPlanes and of the mid-length point.
constexpr double kSampleStep = 0.05;
// The straight extensions run through the end curves' points at these parameters.
constexpr double kStartExtension = 0.1;
constexpr double kEndExtension = 0.9;

Point3i CrossingNormal(const Point3i& p1, const Point3i& p2) { return Point3i(p1.z - p2.z, p2.y - p1.y, p2.x - p1.x); }

Point3d CrossingNormal(const Point3d& p1, const Point3d& p2) { return Point3d(p1.z - p2.z, p2.y - p1.y, p2.x - p1.x); }

// The normal of the extensions' plane, without y.
Point3d FlatCrossingNormal(const Point3i& p1, const Point3i& p2)
{
    return Point3d(static_cast<double>(p1.z) - p2.z, 0.0, static_cast<double>(p2.x) - p1.x);
}

bool FirstCrossing(const std::list<BezierCurve*>& curves, const Point3i& p1, const Point3i& p2, Point3i& out)
{
    const Point3i n = CrossingNormal(p1, p2);
    for (const BezierCurve* curve : curves)
        if (curve->PlaneIntersectPoint(p1, n, out))
            return true;
    return false;
}

// When no curve crosses: the start is extended when the crossing plane lies below the
// first curve's start, else the end.
bool ExtendedCrossing(const std::list<BezierCurve*>& curves, const Point3i& p1, const Point3i& p2, bool atStart,
                      Point3i& out)
{
    const Point3d n0 = FlatCrossingNormal(p1, p2);
    if (atStart) {
        const BezierCurve* first = curves.front();
        return GeomUtil::ProjectedLinePlaneIntersect(first->Evaluate(kStartExtension), first->Evaluate(0.0), p1, n0,
                                                     out);
    }
    const BezierCurve* last = curves.back();
    return GeomUtil::LinePlaneIntersect(last->Evaluate(kEndExtension), last->Evaluate(1.0), p1, n0, out);
}

// Whether z lies in the span of a curve from lower to its end height, bounds included.
template <class Curve, class Z>
const Curve* CurveSpanning(const std::list<Curve*>& curves, Z z)
{
    for (auto it = curves.begin(); it != curves.end(); ++it) {
        const Z lower = it == curves.begin() ? (*it)->GetControlPoint(0).z : (*std::prev(it))->GetControlPoint(3).z;
        if (lower <= z && z <= (*it)->GetControlPoint(3).z)
            return *it;
    }
    return nullptr;
}

Point3d ToDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }
Point3d ToDouble(const Point3d& p) { return p; }

// The curves' samples written one after another, each curve's first sample over the
// previous curve's last (their shared joint).
template <class Curve>
std::vector<Point3d> SampleList(std::list<Curve*>& curves, double step)
{
    std::vector<Point3d> out;
    if (!(step > 0.0) || !std::isfinite(step) || curves.empty())
        return out;
    const int k = curvesamples::SteppedCount(0.0, 1.0, step);
    out.reserve(curves.size() * static_cast<std::size_t>(k));
    for (Curve* curve : curves) {
        const auto samples = curve->Sample(0.0, 1.0, step);
        if (!out.empty())
            out.pop_back();
        for (int i = 0; i < k; ++i)
            out.push_back(ToDouble(samples[i]));
    }
    return out;
}

} // namespace

bool GeomUtil::BezierCurvePlaneIntersect(std::list<BezierCurve*>* curves, Point3i p1, Point3i p2, Point3i& out)
{
    return curves != nullptr && FirstCrossing(*curves, p1, p2, out);
}

bool GeomUtil::BezierCurvePlaneIntersect(BezierChain* chain, Point3i p1, Point3i p2, Point3i& out)
{
    return chain != nullptr && FirstCrossing(chain->GetCurve(), p1, p2, out);
}

bool GeomUtil::BezierCurvePlaneIntersect(BezierChainD* chain, Point3d p1, Point3d p2, Point3d& out)
{
    if (chain == nullptr)
        return false;
    const Point3d n = CrossingNormal(p1, p2);
    for (auto it = chain->GetIterBegin(); it != chain->GetIterEnd(); ++it) {
        double t = 0.0;
        if ((*it)->PlaneIntersectPoint(p1, n, out, t))
            return true;
    }
    return false;
}

bool GeomUtil::BezierCurvePlaneIntersect(BezierChainD* chain, Point2d a, Point2d b, Point2d& out)
{
    if (chain == nullptr)
        return false;
    for (auto it = chain->GetIterBegin(); it != chain->GetIterEnd(); ++it) {
        double t = 0.0;
        if ((*it)->LineIntersectPoint(a, b, out, t))
            return true;
    }
    return false;
}

bool GeomUtil::BezierCurvePlaneIntersectProjected(BezierChain* chain, Point3i p1, Point3i p2, Point3i& out)
{
    // Without a curve there is nothing to extend either.
    if (chain == nullptr || chain->GetCurve().empty())
        return false;
    const std::list<BezierCurve*>& curves = chain->GetCurve();
    if (FirstCrossing(curves, p1, p2, out))
        return true;
    return ExtendedCrossing(curves, p1, p2, p1.z < curves.front()->GetControlPoint(0).z, out);
}

bool GeomUtil::BezierCurvePlaneIntersectProjected(std::list<BezierCurve*>* curves, Point3i p1, Point3i p2,
                                                  Point3i& out)
{
    if (curves == nullptr || curves->empty())
        return false;
    if (FirstCrossing(*curves, p1, p2, out))
        return true;
    const Point3i start = curves->front()->GetControlPoint(0);
    const Point3i x = PointAtX(p1, p2, start.x);
    return ExtendedCrossing(*curves, p1, p2, x.z < start.z, out);
}

Point2d* GeomUtil::BezierCurveSegmentPlanes(BezierChainD* chain, Point2d a1, Point2d a2, Point2d b1, Point2d b2,
                                            int& m)
{
    // The count starts here whatever the caller left in it: it is the write position.
    m = 0;
    if (chain == nullptr)
        return nullptr;
    std::vector<Point2d> out;
    for (auto it = chain->GetIterBegin(); it != chain->GetIterEnd(); ++it) {
        const BezierCurveD* curve = *it;
        Point2d hit;
        double tA = 0.0;
        double tB = 0.0;
        const bool hitA = curve->LineIntersectPoint(a1, a2, hit, tA);
        const bool hitB = curve->LineIntersectPoint(b1, b2, hit, tB);
        if (!hitA && !hitB)
            continue;
        const double from = hitA ? tA : 0.0;
        const double to = hitB ? tB : 1.0;
        if (!(to > from))
            continue;
        const std::vector<Point3d> samples = curve->Sample(from, to, kSampleStep);
        const int k = curvesamples::SteppedCount(from, to, kSampleStep);
        for (int i = 0; i < k; ++i)
            out.push_back(ToPoint2d(samples[i]));
    }
    return newarray::CopyOrNull(out, m);
}

Point3i GeomUtil::BezierListTangentAt(std::list<BezierCurve*>* curves, Point3i p)
{
    if (curves == nullptr)
        return Point3i();
    const BezierCurve* curve = CurveSpanning(*curves, p.z);
    return curve != nullptr ? curve->TangentAt(curve->FindtAtZ(p.z)) : Point3i();
}

Point3d GeomUtil::BezierListAtZ(std::list<BezierCurveD*>& curves, Point3d p)
{
    const BezierCurveD* curve = CurveSpanning(curves, p.z);
    if (curve == nullptr)
        return Point3d();
    const double t = curve->FindtAtZ(p.z);
    const double u = 1.0 - t;
    return curve->GetControlPoint(0) * (u * u * u) + curve->GetControlPoint(1) * (3.0 * t * u * u) +
           curve->GetControlPoint(2) * (3.0 * t * t * u) + curve->GetControlPoint(3) * (t * t * t);
}

Point3d* GeomUtil::BezierListEvaluate(std::list<BezierCurveD*>& curves, double step, int& n)
{
    return newarray::Copy(SampleList(curves, step), n);
}

Point3d* GeomUtil::BezierListEvaluate(std::list<BezierCurve*>& curves, double step, int& n)
{
    return newarray::Copy(SampleList(curves, step), n);
}

Point3d GeomUtil::BezierListEvaluate(std::list<BezierCurveD*>& curves, double /*unused*/)
{
    std::vector<Point3d> samples = SampleList(curves, kSampleStep);
    const int n = static_cast<int>(samples.size());
    return PointOnPolyLine(samples.data(), n, SumLength(samples.data(), n) / 2.0);
}

bool GeomUtil::PointOnSurface(std::list<BezierPatch*>* patches, Point2d q, Point3i& out)
{
    if (patches == nullptr)
        return false;
    for (const BezierPatch* patch : *patches)
        if (patch->FindPoint(q, out))
            return true;
    return false;
}

Point3i* GeomUtil::PointsOnSurface(std::list<BezierPatch*>* patches, Point3i a, Point3i b, int& n, int step)
{
    n = 0;
    // A step that is not positive never reaches b.
    if (step <= 0)
        return nullptr;
    const Point3i path = b - a;
    const double length = path.norm();
    const int capacity = modelunits::truncate(length / step + 2.0);
    std::vector<Point3i> out(static_cast<std::size_t>(capacity));
    out[0] = a;
    // A path of no length has no direction: its walk stays at a.
    const Point3d move = length > 0.0 ? path.normalize() * static_cast<double>(step) : Point3d();

    // The rounded moves can pass b or drift off the path, so the walk also ends when it
    // stops closing on b, and never takes more steps than the array has points.
    Point3i cur = a;
    double remaining = length;
    for (int walked = 0; walked < capacity; ++walked) {
        Point3i found;
        if (PointOnSurface(patches, ToPoint2dXZ(cur), found) && n < capacity)
            out[n++] = found;
        cur = cur + move;
        const double left = (ToDouble(b) - ToDouble(cur)).norm();
        if (cur == b || left < step || left >= remaining)
            break;
        remaining = left;
    }

    // The path's own end point closes it. A patch search can write its probe crossing
    // even when it fails, so the element changes only on success.
    Point3i end;
    const bool onSurface = PointOnSurface(patches, ToPoint2dXZ(b), end);
    if (n < capacity) {
        if (onSurface)
            out[n] = end;
        ++n;
    } else if (onSurface) {
        out[n - 1] = end;
    }
    out.resize(static_cast<std::size_t>(n));
    return newarray::Copy(out);
}
