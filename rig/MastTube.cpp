// Mast tubes: the bend line of each bend state built from the bend curves.
#include "rig/MastTube.h"

#include "rig/detail/BendCurves.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <cmath>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// Half the length of the cut line across the mast at a height, model units.
constexpr double kCutHalfLength = 200000.0;
// Points closer than this to their predecessor are dropped from a tube.
constexpr int kDuplicateTolerance = 10;
// The mid bend samples both fore-and-aft curves at this step.
constexpr double kMidStep = 0.1;

int offsetAt(CEditableCurve* curve, int z)
{
    BezierChain* chain = curve ? curve->GetCurve() : nullptr;
    return chain ? chain->GetPointAtZ(z).x : 0;
}

} // namespace

double MastTube::RakeAngle() const
{
    if (rake == 0 || mastHeight == 0)
        return 0.0;
    return std::asin(static_cast<double>(rake) / mastHeight);
}

std::vector<Point3i> MergeBendCurves(CEditableCurve* foreAft, CEditableCurve* lateral, double step)
{
    const std::vector<Point3i> a = bendcurves::Sample(foreAft, step);
    const std::vector<Point3i> l = bendcurves::Sample(lateral, step);
    std::vector<Point3i> out;
    if (l.size() > a.size()) {
        for (const Point3i& p : l)
            out.emplace_back(offsetAt(foreAft, p.z), p.x, p.z);
    } else {
        for (const Point3i& p : a)
            out.emplace_back(p.x, offsetAt(lateral, p.z), p.z);
    }
    return out;
}

void MastTube::BuildFromCurves(CEditableCurve* foreAft, CEditableCurve* lateral, int rakeValue, double step)
{
    rake = rakeValue;
    points = MergeBendCurves(foreAft, lateral, step);
    ApplyBoomOffsetAndRake();
    dirty = false;
}

void MastTube::BuildMidFromCurves(CEditableCurve* first, CEditableCurve* second, CEditableCurve* lateral,
                                  int rakeValue)
{
    rake = rakeValue;
    points = GetMastMidBendPoints(first, second, lateral);
    ApplyBoomOffsetAndRake();
    dirty = false;
}

void MastTube::ApplyBoomOffsetAndRake()
{
    // A line of fewer than two points, or whose first two points share a height, has no
    // slope to continue below the boom: it is not shifted (the slope would divide by 0).
    const bool shiftable = points.size() >= 2 && points[0].z != points[1].z;
    if (curveFromBoom && boomHeight > 0 && shiftable) {
        const Point3i& p0 = points[0];
        const Point3i& p1 = points[1];
        const double dz = static_cast<double>(p0.z) - p1.z;
        const double dx = boomHeight * (static_cast<double>(p0.x) - p1.x) / dz;
        const Point3d d(dx, 0.0, boomHeight);
        for (Point3i& p : points)
            p = p + d;
        const int n = static_cast<int>(points.size());
        const double spacing = GeomUtil::SumLength(points.data(), n) / (n - 1);
        const double len = std::sqrt(d.x * d.x + d.z * d.z);
        const int count = spacing > 0.0 ? truncate(len / spacing + 2) : 2;
        std::vector<Point3i> filler;
        for (int i = 0; i <= count - 2; ++i)
            filler.emplace_back(GeomUtil::interp(Point3d(0.0, 0.0, 0.0), d, i, count));
        points.insert(points.begin(), filler.begin(), filler.end());
    }
    GeomUtil::RemoveDuplicates(points, kDuplicateTolerance);
    const double angle = RakeAngle();
    if (angle != 0.0)
        for (size_t i = 1; i < points.size(); ++i)
            points[i] = points[i].rotateY(angle);
}

Point3i MastTube::GetPointAtHeight(int height, bool fromBoom) const
{
    if (points.empty())
        return Point3i(0, 0, 0);
    const double h = fromBoom ? static_cast<double>(height) + boomHeight : height;
    const double t = RakeAngle();
    const Point2d a(kCutHalfLength * std::cos(t) + h * std::sin(t), h * std::cos(t) - kCutHalfLength * std::sin(t));
    const Point2d b(-kCutHalfLength * std::cos(t) + h * std::sin(t), h * std::cos(t) + kCutHalfLength * std::sin(t));
    Point3i hit;
    // The search only reads the points; its interface predates const.
    if (GeomUtil::PolylinePlaneIntersect(const_cast<Point3i*>(points.data()), static_cast<int>(points.size()), a, b,
                                         hit))
        return hit;
    return h < points.front().z ? points.front() : points.back();
}

std::vector<Point3i> GetMastMidBendPoints(CEditableCurve* first, CEditableCurve* second, CEditableCurve* lateral)
{
    if (first == nullptr || second == nullptr)
        return {};
    const std::vector<Point3i> s1 = bendcurves::Sample(first, kMidStep);
    const std::vector<Point3i> s2 = bendcurves::Sample(second, kMidStep);
    std::vector<Point3i> out;
    const bool followFirst = s2.size() < s1.size();
    CEditableCurve* other = followFirst ? second : first;
    for (const Point3i& p : followFirst ? s1 : s2) {
        const int x = truncate((other->GetYAt(p.z) + p.x) * 0.5);
        out.emplace_back(x, lateral ? offsetAt(lateral, p.z) : 0, p.z);
    }
    return out;
}

std::vector<Point3i> GetMediumBendPoints(CEditableCurve* maxBend, CEditableCurve* preBend)
{
    if (maxBend == nullptr || preBend == nullptr)
        return {};
    const std::vector<Point3i> a = bendcurves::Sample(maxBend, kMidStep);
    const std::vector<Point3i> p = bendcurves::Sample(preBend, kMidStep);
    const bool followPre = a.size() < p.size();
    CEditableCurve* other = followPre ? maxBend : preBend;
    std::vector<Point3i> out;
    for (const Point3i& s : followPre ? p : a)
        out.emplace_back((s.x + offsetAt(other, s.z)) / 2, 0, s.z);
    return out;
}
