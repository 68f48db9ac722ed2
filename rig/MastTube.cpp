// Mast tubes: the bend line of each bend state built from the bend curves.
#include "rig/MastTube.h"

#include "rig/detail/BendCurves.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// Half the length of the cut line across the mast at a height, model units.
constexpr double kCutHalfLength = 200000.0;
// Points closer than this to their predecessor are dropped from a tube.
constexpr int kDuplicateTolerance = 10;
// The mid bend samples both fore-and-aft curves at this step.
constexpr double kMidStep = 0.1;

// A cut's ends are cut to whole units, which moves the cut by less than 2 sqrt(2) units
// near its ends and tilts it by less than sqrt(2) / kCutHalfLength; the crossing test
// accepts a meeting up to 1e-5 of a segment's length past its end. The reach below a
// cut covers both with room to spare: a floor, and a share of the widest lateral offset
// from the axis and of the longest segment.
constexpr double kReachFloor = 16.0;
constexpr double kReachPerUnit = 2e-5;
// Beyond this (about 5 km) the crossing test's whole-unit differences may leave the int
// range; such lines and heights are walked from the foot as they always were.
constexpr double kIndexedExtent = 1 << 29;

// The line is compared with the one indexed byte for byte.
static_assert(std::has_unique_object_representations_v<Point3i>);

bool withinIndexedExtent(double v) { return v <= kIndexedExtent && v >= -kIndexedExtent; }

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
    IndexHeights();
}

void MastTube::IndexHeights()
{
    heightIndex = HeightIndex();
    const double t = RakeAngle();
    if (points.size() < 2 || !std::isfinite(t))
        return;
    const double s = std::sin(t);
    const double c = std::cos(t);
    std::vector<double> highestUpTo;
    highestUpTo.reserve(points.size());
    double highest = -std::numeric_limits<double>::infinity();
    double widest = 0.0;
    double longest = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point3i& p = points[i];
        if (!withinIndexedExtent(p.x) || !withinIndexedExtent(p.y) || !withinIndexedExtent(p.z))
            return;
        highest = std::max(highest, p.x * s + p.z * c);
        highestUpTo.push_back(highest);
        widest = std::max(widest, std::fabs(p.x * c - p.z * s));
        if (i > 0) {
            const double dx = static_cast<double>(p.x) - points[i - 1].x;
            const double dz = static_cast<double>(p.z) - points[i - 1].z;
            longest = std::max(longest, std::sqrt(dx * dx + dz * dz));
        }
    }
    heightIndex.line = points;
    heightIndex.rake = rake;
    heightIndex.mastHeight = mastHeight;
    heightIndex.highestUpTo = std::move(highestUpTo);
    heightIndex.reach = kReachFloor + kReachPerUnit * (widest + longest);
}

int MastTube::FirstSegmentNear(double h) const
{
    const HeightIndex& index = heightIndex;
    if (index.highestUpTo.empty() || index.rake != rake || index.mastHeight != mastHeight ||
        index.line.size() != points.size() || !withinIndexedExtent(h))
        return 0;
    // Every point before the first to come within the reach lies farther below the cut,
    // so no segment between two of them can meet it.
    const auto first = std::lower_bound(index.highestUpTo.begin(), index.highestUpTo.end(), h - index.reach);
    const int from = std::max(static_cast<int>(first - index.highestUpTo.begin()) - 1, 0);
    // Only the points passed over must still be the indexed ones: the search reads the
    // rest as they are.
    if (std::memcmp(index.line.data(), points.data(), static_cast<size_t>(from + 1) * sizeof(Point3i)) != 0)
        return 0;
    return from;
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
    // The first crossing from the foot up: the segments passed over cannot meet the cut.
    const int from = FirstSegmentNear(h);
    // The search only reads the points; its interface predates const.
    if (GeomUtil::PolylinePlaneIntersect(const_cast<Point3i*>(points.data()) + from,
                                         static_cast<int>(points.size()) - from, a, b, hit))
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
