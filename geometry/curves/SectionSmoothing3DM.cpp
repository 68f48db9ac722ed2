// Section parameters from the sections of an imported 3DM design: points in model
// units, halves fitted level at the deepest point by the digitised-curve fits.
#include "geometry/curves/SectionSmoothing.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/SectionFrame.h"
#include "sail/CSailSection.h"

#include <cmath>
#include <cstddef>
#include <memory>

namespace {

// Imported points nearer than this to the previous kept point add nothing but noise.
constexpr double kDuplicateDistance = 100.0;

// A half is fitted only to four points or more; one given fewer stays the straight
// line between its ends rather than a curve of zero control points.
BezierCurveD StraightHalf(const std::vector<Point3d>& pts)
{
    BezierCurveD half;
    half.MakeStraightLine(pts.front(), pts.back());
    return half;
}

BezierCurveD FitForwardHalf(const std::vector<Point3d>& pts)
{
    BezierCurveD half = StraightHalf(pts);
    half.FitCurveSectionFwd(pts.data(), static_cast<int>(pts.size()), 0.0);
    return half;
}

BezierCurveD FitAftHalf(const std::vector<Point3d>& pts)
{
    BezierCurveD half = StraightHalf(pts);
    half.FitCurveSectionAft(pts.data(), static_cast<int>(pts.size()), 0.0);
    return half;
}

// Angles from the plane angles of the end tangents, magnitudes and mid magnitudes over
// the chord, set in the order the section takes them.
void SetHandles(CSailSection& section, const BezierCurveD& fwd, const BezierCurveD& aft, double chord,
                bool separateMid)
{
    const Point3d t0 = fwd.TangentAt(0.0);
    const Point3d t1 = -aft.TangentAt(1.0);
    section.SetEntryA(t0.get_angleXZ() * sectionframe::kDegreesPerRadian);
    section.SetEntryMag(t0.norm() / chord);
    section.SetExitA((modelunits::kPi - t1.get_angleXZ()) * -sectionframe::kDegreesPerRadian);
    section.SetExitMag(t1.norm() / chord);

    const double fwdMid = fwd.TangentAt(1.0).norm() / chord;
    const double aftMid = aft.TangentAt(0.0).norm() / chord;
    if (separateMid) {
        section.SetMidMag(fwdMid);
        section.SetMidMagAft(aftMid);
    } else {
        section.SetMidMag((fwdMid + aftMid) * 0.5);
    }
}

double Smoothing3DMDistance(const Point3i& a, const Point3i& b) { return (Point3d(a) - Point3d(b)).norm(); }

} // namespace

void SectionSmoothing::GetSectionParams3DM(std::vector<Point3i> pts, CSailSection& section, bool separateMid,
                                           Point3i& deepest)
{
    if (pts.size() < 3)
        return;
    GeomUtil::RemoveDuplicates(pts, kDuplicateDistance);
    if (pts.size() < 3)
        return;
    const std::vector<Point3i> original = pts;
    const Point3i start = pts.front();
    const double dx = static_cast<double>(pts.back().x) - start.x;
    const double dy = static_cast<double>(pts.back().y) - start.y;
    const double a = std::atan2(dy, dx);
    for (Point3i& p : pts)
        p = p.rotateZabout(start, a);

    // Plane points: along the turned chord, and the depth signed across it.
    std::vector<Point3d> plane;
    plane.reserve(pts.size());
    for (const Point3i& p : pts) {
        const Point3i foot = GeomUtil::FindClosestPointOnLine(start, pts.back(), p);
        plane.emplace_back(Smoothing3DMDistance(foot, start), 0.0, static_cast<double>(p.y) - foot.y);
    }
    const double chord = (plane.back() - plane.front()).norm();
    std::size_t deep = 0;
    for (std::size_t k = 1; k + 1 < plane.size(); ++k)
        if (plane[k].z > 0.0 && (deep == 0 || plane[k].z > plane[deep].z))
            deep = k;
    // Without a chord or a point off it to the positive side there is no section to
    // read: nothing is set.
    if (deep == 0 || !(chord > 0.0))
        return;

    section.SetTwist(std::fabs(a) * sectionframe::kDegreesPerRadian);
    deepest = original[deep];
    section.SetCamber(plane[deep].z / chord * 100.0, false);
    section.SetDraft(plane[deep].x / chord * 100.0);

    const std::vector<Point3d> forward(plane.begin(), plane.begin() + static_cast<std::ptrdiff_t>(deep) + 1);
    const std::vector<Point3d> after(plane.begin() + static_cast<std::ptrdiff_t>(deep), plane.end());
    SetHandles(section, FitForwardHalf(forward), FitAftHalf(after), chord, separateMid);
    section.rebuild_bezier();
}

void SectionSmoothing::GetSectionParams3DMMethod2(std::vector<Point3i> pts, CSailSection& section, bool separateMid)
{
    if (pts.size() < 3)
        return;
    const bool foot = section.GetPosition() == 0.0;
    GeomUtil::RemoveDuplicates(pts, kDuplicateDistance);
    const double chord = pts.size() < 2 ? 0.0 : Smoothing3DMDistance(pts.back(), pts.front());
    if (pts.size() < 3 || !(chord > 0.0))
        return;

    // The foot section is read in its own plane: its depth is its points' y.
    std::vector<Point3d> plane;
    plane.reserve(pts.size());
    for (const Point3i& p : pts) {
        const Point3i f = GeomUtil::FindClosestPointOnLine(pts.front(), pts.back(), p);
        plane.emplace_back(Smoothing3DMDistance(f, pts.front()), 0.0, foot ? static_cast<double>(p.y) : Smoothing3DMDistance(p, f));
    }
    BezierCurveD whole = StraightHalf(plane);
    whole.FitCurveGG(plane.data(), static_cast<int>(plane.size()));
    const double tMax = whole.FindMaxZ();
    const Point3d deepest = whole.Evaluate(tMax);
    section.SetCamber(deepest.z / chord * 100.0, false);
    section.SetDraft(deepest.x / chord * 100.0);

    const int n = static_cast<int>(plane.size());
    const double length = GeomUtil::SumLength(plane.data(), n);
    const double split = length * tMax;
    auto part = [&](double s0, double s1) {
        int m = 0;
        const std::unique_ptr<Point3d[]> pts(GeomUtil::GetPointsFromPolyLine(plane.data(), n, s0, s1, m));
        return pts ? std::vector<Point3d>(pts.get(), pts.get() + m) : std::vector<Point3d>{};
    };
    std::vector<Point3d> forward = part(0.0, split);
    std::vector<Point3d> after = part(split, length);
    // A split at an end leaves one part without points: it stands on the deepest point.
    if (forward.empty())
        forward = {plane.front(), deepest};
    if (after.empty())
        after = {deepest, plane.back()};
    SetHandles(section, FitForwardHalf(forward), FitAftHalf(after), chord, separateMid);
}
