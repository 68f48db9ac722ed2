// The legacy seam's builds, its length and points along it, its relaxation into the
// shortest path on the sail, and the battened leech with its segment seams.
#include "legacy/model/CSeam3D.h"

#include "legacy/curves/CPoly.h"
#include "legacy/curves/Splines2d.h"
#include "legacy/model/CSail.h"
#include "platform/InvalidArgException.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(CSeam3D, CObject)

namespace {

constexpr int kLastCoarse = CSeam3D::kCoarsePoints - 1;
// PointAt takes a seam whose first point lies this near its middle and last as one point.
constexpr double kCollapsedSeam = 0.001;
// The relaxation: its passes, the residual that ends it (g starts above it), the rise
// of the free coordinate over which the surface slope is taken, and how many leading
// segments may not be of zero length.
constexpr int kGeodesicPasses = 7;
constexpr double kGeodesicResidual = 0.01;
constexpr double kGeodesicStart = 0.02;
constexpr double kSlopeRise = 0.5;
constexpr int kCheckedSegments = 18;
// A segment arc of the battened leech: its points and the draft of its top.
constexpr int kSegmentArcPoints = 6;
constexpr float kSegmentArcDraft = 0.5f;

} // namespace

// The sizes are fixed here because coarseFromFine copies only when the two arrays match.
CSeam3D::CSeam3D()
{
    finePoints.SetSize(kFinePoints);
    coarsePoints.SetSize(kCoarsePoints);
}

// Each coarse point is every second fine point, so both ends agree. That needs 2c - 1 fine points,
// for example 39 for 20; with other sizes the coarse points stay as they were.
void CSeam3D::coarseFromFine()
{
    const int c = coarsePoints.GetSize();
    if (2 * c - 1 != finePoints.GetSize())
        return;
    for (int j = 0; j < c; ++j)
        coarsePoints.SetAt(j, finePoints.GetAt(2 * j));
}

// Collapses the seam to a single point, for ends that coincide and leave no line to space points
// along.
void CSeam3D::SetAll(const point3d& p)
{
    for (int i = 0; i < finePoints.GetSize(); ++i)
        finePoints.SetAt(i, p);
    for (int i = 0; i < coarsePoints.GetSize(); ++i)
        coarsePoints.SetAt(i, p);
}

void CSeam3D::BuildFromCurve(const ChordSpline3d& curve, int newMode, int reverse)
{
    mode = newMode;
    curve.Resample(finePoints, kFinePoints);
    // Reversed before the coarse points are taken, so that both sets run the same way.
    if (reverse != 0 && finePoints.GetSize() > 1)
        std::reverse(finePoints.GetData(), finePoints.GetData() + finePoints.GetSize());
    coarseFromFine();
    smooth = 0;
}

// The plan curve holds x and height. Points are spaced evenly along its length and then set on the
// surface in mode 0, which also holds them inside the outline. An empty curve changes the mode and
// smooth flag but no points.
void CSeam3D::BuildFromPoints(CSail* sail, const CArray<point2d>& curve, int newMode)
{
    mode = newMode;
    smooth = 0;
    if (curve.IsEmpty())
        return;
    const point2d first = curve.GetAt(0);
    // A curve that ends where it starts is taken as one point, with zero depth.
    if (first == curve.GetAt(curve.GetUpperBound())) {
        SetAll({first.x, 0, first.y});
        return;
    }
    ChordSpline2d spline;
    spline.Init(curve);
    const double length = spline.GetLength();
    const int last = finePoints.GetSize() - 1;
    for (int i = 0; i <= last; ++i) {
        const point2d q = spline.PointAt(i * length / last);
        point3d p{q.x, 0, q.y};
        sail->ComputeOffset(p, 0);
        finePoints.SetAt(i, p);
    }
    coarseFromFine();
}

// Samples the straight line between the ends, sets it on the surface or edge chosen by the mode,
// and relaxes it if asked. A spline through the result gives the returned length and both sets of
// points.
double CSeam3D::GeodesicLength(CSail* sail, int newSmooth, int newMode, const point3d& a, const point3d& b)
{
    mode = newMode;
    smooth = static_cast<WORD>(newSmooth);
    if (a == b) {
        SetAll(a);
        return 0;
    }
    const double dx = (b.x - a.x) / kLastCoarse;
    const double dz = (b.z - a.z) / kLastCoarse;
    point3d p{a.x, 0, a.z};
    for (int i = 0; i <= kLastCoarse; ++i) {
        // A copy is offset, so that clamping one point does not shift the even steps of the next
        // ones.
        point3d q = p;
        sail->ComputeOffset(q, newMode);
        coarsePoints.SetAt(i, q);
        p.x += dx;
        p.z += dz;
    }
    // Relaxing moves points over the surface, so a seam bound to an edge by another mode is left
    // alone.
    if (newSmooth != 0 && newMode == 0)
        MakeGeodesic(sail);
    CPoly3 copy;
    copy.Copy(coarsePoints);
    ChordSpline3d spline;
    spline.Bind(copy);
    spline.Resample(finePoints, kFinePoints);
    // Replaces the sampled points by ones evenly spaced along the spline.
    coarseFromFine();
    return spline.GetLength();
}

// Interpolates x, y and z against the length run along the coarse points: a fraction of 0.25 on a
// seam 8 long reads them at length 2.
void CSeam3D::PointAt(const double& fraction, point3d& out, int, CSail*)
{
    const int last = coarsePoints.GetUpperBound();
    if (fraction == 1.0) {
        out = coarsePoints.GetAt(last);
        return;
    }
    const point3d first = coarsePoints.GetAt(0);
    // The middle is tested as well as the ends, because a closed loop also has equal ends but is
    // not a single point. A collapsed seam has no length to interpolate over.
    if (fraction == 0.0 ||
        (first.IsNear(coarsePoints.GetAt(last), kCollapsedSeam) &&
         first.IsNear(coarsePoints.GetAt(coarsePoints.GetSize() / 2), kCollapsedSeam))) {
        out = first;
        return;
    }
    const int n = coarsePoints.GetSize();
    std::vector<double> s(static_cast<size_t>(n), 0.0);
    std::vector<double> xs(static_cast<size_t>(n));
    std::vector<double> ys(static_cast<size_t>(n));
    std::vector<double> zs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const point3d& q = coarsePoints.GetAt(i);
        if (i > 0)
            s[static_cast<size_t>(i)] = s[static_cast<size_t>(i - 1)] + Distance3(coarsePoints.GetAt(i - 1), q);
        xs[static_cast<size_t>(i)] = q.x;
        ys[static_cast<size_t>(i)] = q.y;
        zs[static_cast<size_t>(i)] = q.z;
    }
    const double at = fraction * s.back();
    out = {TableInterpolate(s.data(), xs.data(), at, n), TableInterpolate(s.data(), ys.data(), at, n),
           TableInterpolate(s.data(), zs.data(), at, n)};
}

// Holds the ends and shifts the inner points until the path runs straight within the surface. Each
// pass takes the surface slope at the points, solves a linear system for all shifts at once and
// applies them. The return value is the length measured in the last pass, before its shift.
double CSeam3D::MakeGeodesic(CSail* sail)
{
    // Work arrays per call, so that any number of seams may relax at once.
    constexpr int n = kCoarsePoints;
    point3d p[n];
    for (int i = 0; i < n; ++i)
        p[i] = coarsePoints.GetAt(i);
    const double dx = (p[n - 1].x - p[0].x) / (n - 1);
    const double dz = (p[n - 1].z - p[0].z) / (n - 1);
    // Inner points restart evenly on the straight plan line; their earlier places are not used.
    for (int i = 1; i < n - 1; ++i) {
        p[i].x = p[i - 1].x + dx;
        p[i].z = p[i - 1].z + dz;
    }
    // Points move only in the coordinate the seam covers less, and keep their even steps in the
    // other, so they cannot bunch up along the path. A seam that runs 10 in x for each 1 in z
    // moves in z.
    double point3d::* const free = std::fabs(dx) > std::fabs(dz) ? &point3d::z : &point3d::x;
    sail->ComputeOffset(p[0], 0);
    sail->ComputeOffset(p[n - 1], 0);

    double y[n] = {};
    double w[n] = {};
    double segment[n - 1] = {};
    double v[n - 2] = {};
    double diagonal[n - 2] = {};
    double below[n - 2] = {};
    double above[n - 2] = {};
    double total = 0;
    double g = kGeodesicStart;
    for (int pass = 0; pass < kGeodesicPasses && g > kGeodesicResidual; ++pass) {
        y[0] = p[0].y;
        y[n - 1] = p[n - 1].y;
        for (int i = 1; i < n - 1; ++i) {
            sail->ComputeOffset(p[i], 0);
            y[i] = p[i].y;
            point3d raised = p[i];
            raised.*free += kSlopeRise;
            sail->ComputeOffset(raised, 0);
            // The depth gained over a rise of 0.5, doubled to give the slope: 3.0 to 3.1 makes
            // 0.2.
            w[i] = 2 * (raised.y - y[i]);
        }
        total = 0;
        bool zeroSegment = false;
        for (int j = 0; j < n - 1; ++j) {
            segment[j] = Distance3(p[j + 1], p[j]);
            total += segment[j];
            if (segment[j] == 0 && j < kCheckedSegments)
                zeroSegment = true;
        }
        // A zero segment would be a divisor below, so the passes end with the points as they
        // stand.
        if (zeroSegment)
            break;
        // Position measured along the surface's tangent in the free direction, combining depth and
        // the free coordinate.
        const auto c = [&](int k, double weight) { return y[k] * weight + p[k].*free; };
        for (int t = 0; t < n - 2; ++t) {
            const double u = segment[t + 1] / segment[t];
            const double wt = w[t + 1];
            // How far the path bends at point t + 1, allowing for unequal segments. With equal
            // ones u is 1 and this is the plain second difference.
            v[t] = u * c(t, wt) - (u + 1) * c(t + 1, wt) + c(t + 2, wt);
            diagonal[t] = (wt * wt + 1) * (u + 1);
            // The first and last rows have no outer neighbour to solve for, because the seam's
            // ends stay fixed.
            below[t] = t == 0 ? 0 : -u * (w[t] * wt + 1);
            above[t] = t == n - 3 ? 0 : -(1 + w[t + 2] * wt);
        }
        // Forward elimination, then back substitution, in place.
        for (int t = 1; t < n - 2; ++t) {
            const double m = below[t] / diagonal[t - 1];
            diagonal[t] -= m * above[t - 1];
            v[t] -= m * v[t - 1];
        }
        v[n - 3] /= diagonal[n - 3];
        for (int t = n - 4; t >= 0; --t)
            v[t] = (v[t] - above[t] * v[t + 1]) / diagonal[t];
        double sum = 0;
        for (int t = 0; t < n - 2; ++t) {
            // Unknown t belongs to point t + 1, since point 0 is fixed.
            p[t + 1].*free += v[t];
            if (t < n - 3)
                sum += v[t] * v[t];
        }
        g = std::sqrt(sum / (n - 2));
    }
    // The last shift moved the points without their depth, so they are set on the surface once
    // more.
    for (int i = 1; i < n - 1; ++i)
        sail->ComputeOffset(p[i], 0);
    for (int i = 0; i < n; ++i)
        coarsePoints.SetAt(i, p[i]);
    return total;
}

// Lays the seam between two fractions of the lines its mode names; kKeepEnd in place of a fraction
// keeps the present end. Except for the direct edge copy, the new ends go through GeodesicLength
// with the seam's own smooth flag.
void CSeam3D::BuildBetween(CSail* sail, const double& p, const double& q, int)
{
    const bool keepStart = p == kKeepEnd;
    const bool keepEnd = q == kKeepEnd;
    // Both ends are read before any branch rewrites the points.
    point3d start = coarsePoints.GetAt(0);
    point3d end = coarsePoints.GetAt(kLastCoarse);
    const double headZ = sail->head.z;
    const bool spinnaker = sail->IsSpinnaker() != 0;
    // Here the fractions are of the head's height, and the luff is the leech with x negated.
    if (spinnaker && (mode == 1 || mode == 2)) {
        // A spinnaker's luff mirrors its leech.
        start = sail->leech.PointAtHeight(headZ * p);
        end = sail->leech.PointAtHeight(headZ * q);
        if (mode == 1) {
            start.x = -start.x;
            end.x = -end.x;
        }
        GeodesicLength(sail, smooth, mode, start, end);
        return;
    }
    if (!keepStart && !keepEnd && (mode == 1 || mode == 2)) {
        // With both fractions given, the stretch of the edge spline is resampled directly. When
        // one end is kept, the ends are read from the sail's own edge seam below, which must
        // already be built.
        const CStaticSplinePoly3& edge = mode == 1 ? sail->luff : sail->leech;
        edge.GetSpline().ResampleBetween(finePoints, kFinePoints, p, q);
        coarseFromFine();
        return;
    }
    const auto across = [&](const CStaticSplinePoly3& edge, double f) {
        return spinnaker ? edge.PointAtHeight(headZ * f) : edge.PointAtFraction(f);
    };
    CSeam3D* along = nullptr;
    switch (mode) {
    case 0:
        if (!keepStart)
            start = across(sail->leech, p);
        if (!keepEnd)
            end = across(sail->luff, q);
        break;
    case 1: along = &sail->luffSeam; break;
    case 2: along = &sail->leechSeam; break;
    case 4: along = &sail->draftSeam; break;
    case 3:
        // The foot runs from the clew: a kept start fraction still gives the point at 1.
        start = sail->foot.PointAtFraction(1 - p);
        // Two zeros stand for the whole foot; taken as fractions they would put both ends on the
        // same point.
        if (p == 0 && q == 0)
            end = sail->foot.GetFirstPoint();
        else if (!keepEnd)
            end = sail->foot.PointAtFraction(1 - q);
        break;
    default: break;
    }
    if (along != nullptr) {
        if (!keepStart)
            along->PointAt(p, start, 0, sail);
        if (!keepEnd)
            along->PointAt(q, end, 0, sail);
    }
    GeodesicLength(sail, smooth, mode, start, end);
}

// With these two ones x becomes the first plan coordinate and z the second, and depth drops out.
void Projection2d::Init()
{
    *this = Projection2d{};
    a11 = 1;
    a23 = 1;
}

point2d Projection2d::Project(const point3d& p) const
{
    // The shift is added before scaling, so it is scaled along with the point.
    return {(a11 * p.x + a12 * p.y + a13 * p.z + b1) * s1 * t1, (a21 * p.x + a22 * p.y + a23 * p.z + b2) * s2 * t2};
}

// The seams are held by plain pointers that Build allocates, so they are freed here; the points
// free themselves.
CLeech::~CLeech()
{
    for (int i = 0; i < seams.GetSize(); ++i)
        delete seams.GetAt(i);
}

void CLeech::SetPointCount(int n)
{
    if (!points)
        points = std::make_unique<CPoly3>();
    points->SetSize(n);
}

void CLeech::SetPoint(int i, const point3d& p)
{
    // Keeps the count and only makes sure the array exists. It does not grow, so the count must be
    // set before points are placed.
    SetPointCount(GetPointCount());
    points->SetAt(i, p);
}

void CLeech::SetEnds(const point3d& first, const point3d& last)
{
    SetPoint(0, first);
    SetPoint(GetPointCount() - 1, last);
}

point3d CLeech::GetPoint(int i) const
{
    if (!points)
        platform::ThrowInvalidArg();
    return points->GetAt(i);
}

// Expects heights falling from first to last. With points at 12, 8, 4 and 0, height 5 first
// exceeds the point at 4, index 2, and so lies in segment 1. Heights beyond the ends take the end
// segment; no points gives -1.
int CLeech::FindSegment(const point3d& p) const
{
    const int n = GetPointCount();
    if (n == 0)
        return -1;
    if (p.z >= points->GetAt(0).z)
        return 0;
    if (p.z <= points->GetAt(n - 1).z)
        return n - 2;
    for (int i = 0; i < n; ++i)
        if (p.z > points->GetAt(i).z)
            return i - 1;
    return n - 2;
}

// Makes one seam per pair of neighbouring points and reuses those already there. With two points
// or fewer there is no batten between the ends, and nothing is built.
void CLeech::Build(const double& value, int arcs, CSail* sail)
{
    const int n = GetPointCount();
    if (n <= 2)
        return;
    if (seams.GetSize() < n - 1)
        seams.SetSize(n - 1);
    Projection2d plan;
    plan.Init();
    for (int i = 0; i < n - 1; ++i) {
        if (seams.GetAt(i) == nullptr)
            seams.SetAt(i, new CSeam3D);
        CSeam3D* seam = seams.GetAt(i);
        const point2d a = plan.Project(points->GetAt(i));
        const point2d b = plan.Project(points->GetAt(i + 1));
        if (arcs != 0) {
            CPoly arc;
            arc.Add(a);
            arc.Add(b);
            const double length = a.Distance(b);
            // The value is a percentage of the segment's length: 3 on a segment of 200 gives a
            // depth of 6, passed as -6.
            arc.BuildArcSection(kSegmentArcPoints, static_cast<float>(-(length * value / 100)), kSegmentArcDraft);
            seam->BuildFromPoints(sail, arc, 0);
        } else {
            // Without arcs the segment is a straight plan line set on the surface, not relaxed.
            seam->GeodesicLength(sail, 0, 0, {a.x, 0, a.y}, {b.x, 0, b.y});
        }
    }
}

// Meets the leech in one of three ways: towards q when it is given, with the fine points of the
// segment's seam when seams are in use, or else with the plain points towards the luff. A leech
// without a usable segment gives a default point.
point3d CLeech::PointOnLineAtAngle(const point3d& p, const double& angle, CSail* sail, const point3d* q) const
{
    const int i = FindSegment(p);
    if (GetPointCount() == 0 || i < 0)
        return {};
    point3d out;
    if (q != nullptr) {
        out = points->IntersectNearestSegment(p, *q, sail);
    } else if (i < seams.GetSize() && seams.GetAt(i) != nullptr && useSeams != 0) {
        CPoly3 fine;
        fine.Copy(seams.GetAt(i)->finePoints);
        out = fine.IntersectNearestSegment(p, {-std::cos(angle), 0, -std::sin(angle)}, sail);
    } else {
        // The direction comes from the sail's luff: without a sail there is none.
        if (sail == nullptr)
            platform::ThrowInvalidArg();
        const point3d d = sail->luff.GetSpline().PointInRotatedFrame(p, angle);
        out = points->IntersectNearestSegment(p, d, sail);
    }
    return out;
}

point3d CLeech::PointOnLine(const point3d& p, const point3d& q, CSail* sail) const
{
    // Passing q selects the first way, so the luff is not consulted and the angle does not affect
    // the result.
    return PointOnLineAtAngle(p, std::atan2(q.z - p.z, q.x - p.x), sail, &q);
}
