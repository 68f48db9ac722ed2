// Span shapes of the luff and leech kinds, their split build and the chain depth.
#include "geometry/detail/EdgeSpans.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>

namespace edgespans {

namespace {

// The spinnaker edges start and end with tangents half as long as the plain edges'.
constexpr double kSpinEndLength = 0.5;
// The arc's centre lies a quarter turn about y from the chord direction; the value is
// the one stored edges were built with.
constexpr double kQuarterTurn = modelunits::kHalfPi;
// The largest coordinate a model-unit point holds.
constexpr double kLargestModelCoordinate = 2147483647.0;

BezierCurve* SegmentFrom(const Point3i* pts, int k, const Point3i& t0, const Point3i& t1)
{
    auto* segment = new BezierCurve();
    segment->ControlFromTangents(pts[k], pts[k + 1], t0, t1);
    return segment;
}

bool Finite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Start and end derivatives (x and z) of the cubic that approximates a circular arc of
// depth t over the chord D of length L, in the chord's frame turned into the x-z
// plane. False when the arc is too flat for model units to hold its centre (or its
// angle vanishes): its limit, the straight span, is meant then.
bool ArcDerivatives(const Point3i& D, double L, double t, bool towardPlusX, Point3d& t0, Point3d& t1)
{
    const double R = (4.0 * t * t + L * L) / (8.0 * t);
    // R never falls below L/2 in exact arithmetic; a half circle may lose an ulp.
    const double d = std::sqrt(std::max(0.0, R * R - (0.5 * L) * (0.5 * L)));
    const Point3i M(D.x / 2, D.y / 2, D.z / 2);
    const Point3d offset = (Point3d(D) / L).rotateY(kQuarterTurn) * d;
    if (!Finite(offset) || std::fabs(M.x + offset.x) >= kLargestModelCoordinate ||
        std::fabs(M.y + offset.y) >= kLargestModelCoordinate || std::fabs(M.z + offset.z) >= kLargestModelCoordinate)
        return false;
    const Point3i C = M + offset;
    const double cosine = std::clamp(C.scalar_prod_angle(C - D), -1.0, 1.0);
    const double phi = std::acos(cosine) * 0.5;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    if (!(s > 0.0))
        return false;
    const double a = R * c;
    const double J = (4.0 * R - a) / 3.0 - a;
    const double H = (((4.0 * R - a) * c - 3.0 * R) / (3.0 * s) - R * s) * (-0.5);
    t0 = towardPlusX ? Point3d(3.0 * J, 0.0, 3.0 * H) : Point3d(-3.0 * J, 0.0, 3.0 * H);
    t1 = towardPlusX ? Point3d(-3.0 * J, 0.0, 3.0 * H) : Point3d(3.0 * J, 0.0, 3.0 * H);
    // Carries the frame's third axis onto the chord's direction in the x-z plane.
    const double toChord = std::atan(static_cast<double>(D.x) / static_cast<double>(D.z));
    t0 = t0.rotateY(toChord);
    t1 = t1.rotateY(toChord);
    return Finite(t0) && Finite(t1);
}

} // namespace

int BuildSpans(const Point3i* pts, int n, const Point3i* intermediates, int numIntermediates, SegmentList& list,
               const SpanRule& rule)
{
    chainsegments::Clear(list);
    if (pts == nullptr || n < 2)
        return 0;
    int cursor = 0;
    for (int k = 0; k + 1 < n; ++k)
        chainsegments::AppendSplit(rule(k), pts[k].z, pts[k + 1].z, intermediates, numIntermediates, cursor, list);
    return cursor;
}

std::vector<Point3d> ToDoubles(const Point3i* pts, int n)
{
    return pts == nullptr || n <= 0 ? std::vector<Point3d>() : std::vector<Point3d>(pts, pts + n);
}

BezierCurve* SmoothSpan(const Point3i* pts, const std::vector<Point3d>& dpts, const MyMatrix& tangents, int k)
{
    const double r = chaintangents::SegmentScale(dpts.data(), k);
    return SegmentFrom(pts, k, chaintangents::StartDerivative(tangents, k, r),
                       chaintangents::EndDerivative(tangents, k));
}

BezierCurve* StraightSpan(const Point3i* pts, const std::vector<Point3d>& dpts, const MyMatrix& tangents, int k)
{
    const Point3i D = pts[k + 1] - pts[k];
    const double r = chaintangents::SegmentScale(dpts.data(), k);
    const Point3i t0(D.x, modelunits::roundHalfUp(tangents(1, k) * r), D.z);
    const Point3i t1(D.x, modelunits::roundHalfUp(tangents(1, k + 1)), D.z);
    return SegmentFrom(pts, k, t0, t1);
}

BezierCurve* HollowSpan(const Point3i* pts, const std::vector<Point3d>& dpts, const MyMatrix& tangents, int k,
                        double hollow)
{
    const Point3i D = pts[k + 1] - pts[k];
    const double L = chaintangents::ChordLength(dpts[k], dpts[k + 1]);
    const double depth = std::fabs(hollow) * L;
    // No depth (or a hollow that is not a number) leaves the span smooth.
    if (!(depth > 0.0))
        return SmoothSpan(pts, dpts, tangents, k);
    Point3d a0;
    Point3d a1;
    if (!ArcDerivatives(D, L, depth, hollow > 0.0, a0, a1))
        return StraightSpan(pts, dpts, tangents, k);
    a0.y = tangents(1, k) * chaintangents::SegmentScale(dpts.data(), k);
    a1.y = tangents(1, k + 1);
    return SegmentFrom(pts, k, Point3i(a0), Point3i(a1));
}

void SpinEndAngles(const Point3i* pts, int n, Point3d& start, Point3d& end)
{
    if (pts == nullptr || n < 2)
        return;
    chaintangents::EndAngles(Point3d(pts[1] - pts[0]), Point3d(pts[n - 1] - pts[n - 2]), 1.0, 1.0, start, end);
}

bool SpinEndAnglesFromSegments(const Point3i* pts, int n, const SegmentList& list, Point3d& start, Point3d& end)
{
    if (pts == nullptr || n < 2 || list.size() < 3)
        return false;
    const Point3d d(list.front()->GetControlPoint(2) - pts[0]);
    const Point3d e(pts[n - 1] - list.back()->GetControlPoint(1));
    chaintangents::EndAngles(d, e, 1.0, 1.0, start, end);
    return true;
}

void SpinTangents(const Point3i* pts, int n, const Point3d& start, const Point3d& end, MyMatrix& tangents)
{
    if (pts == nullptr || n < 2)
        return;
    const std::vector<Point3d> dpts = ToDoubles(pts, n);
    const double L0 = kSpinEndLength * (pts[1].z - pts[0].z);
    const double L1 = kSpinEndLength * chaintangents::ChordLength(dpts[n - 2], dpts[n - 1]);
    chaintangents::SolveTangents(dpts.data(), n, chaintangents::EndVector(start, L0),
                                 chaintangents::EndVector(end, L1), tangents);
}

int BuildSpinSpans(const Point3i* pts, int n, const MyMatrix& tangents, const Point3i* intermediates,
                   int numIntermediates, SegmentList& list)
{
    const std::vector<Point3d> dpts = ToDoubles(pts, n);
    return BuildSpans(pts, n, intermediates, numIntermediates, list, [&](int k) {
        BezierCurve* segment = SmoothSpan(pts, dpts, tangents, k);
        // Setting a point refreshes the segment's double copy.
        if (k == 0)
            segment->SetControlPoint(1, (segment->GetControlPoint(0) + segment->GetControlPoint(2)) / 2);
        else if (k == n - 2)
            segment->SetControlPoint(2, (segment->GetControlPoint(1) + segment->GetControlPoint(3)) / 2);
        return segment;
    });
}

void ApplySidewaysProfile(const Point3i* pts, int n, const Point3i* intermediates, int numIntermediates,
                          SegmentList& list)
{
    if (pts == nullptr || n < 2)
        return;
    std::vector<Point3i> merged;
    merged.reserve(static_cast<size_t>(n) + static_cast<size_t>(std::max(numIntermediates, 0)));
    merged.push_back(pts[0]);
    int cursor = 0;
    for (int k = 1; k < n; ++k) {
        while (intermediates != nullptr && cursor < numIntermediates && intermediates[cursor].z < pts[k].z)
            merged.push_back(intermediates[cursor++]);
        merged.push_back(pts[k]);
    }
    while (intermediates != nullptr && cursor < numIntermediates)
        merged.push_back(intermediates[cursor++]);

    BezierChain depth(merged.data(), static_cast<int>(merged.size()));
    if (depth.GetCurve().size() != list.size())
        return;
    auto source = depth.GetCurve().begin();
    for (BezierCurve* segment : list) {
        for (int i = 0; i < 4; ++i) {
            Point3i cp = segment->GetControlPoint(i);
            cp.y = (*source)->GetControlPoint(i).y;
            segment->SetControlPoint(i, cp);
        }
        ++source;
    }
}

void BuildProfiledSpans(const Point3i* pts, int n, const MyMatrix& tangents, const Point3i* intermediates,
                        int numIntermediates, SegmentList& list, SpanShape shape)
{
    const std::vector<Point3d> dpts = ToDoubles(pts, n);
    BuildSpans(pts, n, intermediates, numIntermediates, list, [&](int k) { return shape(pts, dpts, tangents, k); });
    ApplySidewaysProfile(pts, n, intermediates, numIntermediates, list);
}

} // namespace edgespans
