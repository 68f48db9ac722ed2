// The hollow leech: arcs of given depth over the leech chords, split at the sections,
// with the depth smoothed through the points and the sections.
#include "geometry/HollowLeech.h"

#include "geometry/BezierChain.h"
#include "geometry/ChainSegments.h"
#include "geometry/ChainTangents.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The arc's centre lies a quarter turn about y from the chord direction; the value is
// the one stored leeches were built with.
constexpr double kQuarterTurn = modelunits::kHalfPi;

// (x cos a + z sin a, y, -x sin a + z cos a): a turn about the y axis.
Point3d turnAboutY(const Point3d& p, double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    return Point3d(p.x * c + p.z * s, p.y, -p.x * s + p.z * c);
}

// Cosine of the angle between two integer vectors; 0 when either has no length or
// they are at right angles.
double cosineBetween(const Point3i& a, const Point3i& b)
{
    const Point3d da(a);
    const Point3d db(b);
    const double lengths = da.norm() * db.norm();
    const double dot = da.dot(db);
    if (lengths == 0.0 || dot == 0.0)
        return 0.0;
    return std::clamp(dot / lengths, -1.0, 1.0);
}

// Start and end derivatives of the cubic that approximates a circular arc of depth
// o = |w| L over the chord d (length L), in the chord's x-z plane; w >= 0 bends it
// toward smaller x. The y parts are the chain's, given by the caller.
void arcDerivatives(const Point3i& d, double L, double w, double startY, double endY, Point3i& m0, Point3i& m1)
{
    const double o = std::fabs(w) * L;
    const double R = (4.0 * o * o + L * L) / (8.0 * o);
    const double Y = std::sqrt(R * R - (L / 2.0) * (L / 2.0));
    const Point3i M(d.x / 2, d.y / 2, d.z / 2);
    const Point3d u = Point3d(d) / L;
    const Point3i C = M + Point3i(turnAboutY(u, kQuarterTurn) * Y);
    const double phi = std::acos(cosineBetween(C, C - d)) / 2.0;
    const double c = std::cos(phi);
    const double sn = std::sin(phi);
    const double I = c * R;
    const double J = (4.0 * R - I) / 3.0 - I;
    const double H = -0.5 * (((4.0 * R - I) * c - 3.0 * R) / (3.0 * sn) - sn * R);

    Point3d a0 = w >= 0.0 ? Point3d(-3.0 * J, 0.0, 3.0 * H) : Point3d(3.0 * J, 0.0, 3.0 * H);
    Point3d a1 = w >= 0.0 ? Point3d(3.0 * J, 0.0, 3.0 * H) : Point3d(-3.0 * J, 0.0, 3.0 * H);
    // Carries the local z axis onto the chord's direction in the x-z plane.
    const double toChord = std::atan(static_cast<double>(d.x) / static_cast<double>(d.z));
    a0 = turnAboutY(a0, toChord);
    a1 = turnAboutY(a1, toChord);
    a0.y = startY;
    a1.y = endY;
    m0 = Point3i(a0);
    m1 = Point3i(a1);
}

} // namespace

HollowLeech::HollowLeech() : LeechCurve(LeechStyle_t(2)) {}

HollowLeech::HollowLeech(Point3i* pts, int n, double* hollowValues)
    : LeechCurve(LeechStyle_t(2)), hollowValues(hollowValues)
{
    points = chaintangents::CopyPoints(pts, n);
    numPoints = points ? n : 0;
    HollowLeech::ReBuild();
}

HollowLeech::~HollowLeech() { chainsegments::Clear(sectionlessCurves); }

void HollowLeech::ReBuild()
{
    build_bezier();
    build_sectionless_bezier();
}

std::list<BezierCurve*>* HollowLeech::GetSectionlessCurve() { return &sectionlessCurves; }

std::list<BezierCurve*>* HollowLeech::GetCutSectionlessCurve(Point3i a, Point3i b)
{
    return GetCutCurve(a, b, &sectionlessCurves);
}

int HollowLeech::GetSegmentWidth(int i)
{
    if (i < 0 || i >= numPoints - 1)
        return 0;
    return modelunits::roundHalfUp(chaintangents::ChordLength(Point3d(points[i]), Point3d(points[i + 1])));
}

void HollowLeech::build_bezier() { build_segments(curves, true); }

void HollowLeech::build_sectionless_bezier() { build_segments(sectionlessCurves, false); }

void HollowLeech::build_segments(std::list<BezierCurve*>& list, bool split)
{
    chainsegments::Clear(list);
    if (numPoints < 2)
        return;
    calc_tangent_matrix();
    const std::vector<Point3d> dpts(points, points + numPoints);
    int index = 0;
    for (int k = 0; k + 1 < numPoints; ++k) {
        Point3i start = points[k];
        Point3i end = points[k + 1];
        const Point3i d = end - start;
        const double L = chaintangents::ChordLength(dpts[k], dpts[k + 1]);
        const double s = chaintangents::SegmentScale(dpts.data(), k);
        const double w = hollowValues != nullptr ? hollowValues[k] : 0.0;
        Point3i m0;
        Point3i m1;
        if (std::fabs(w) * L == 0.0) {
            m0 = chaintangents::StartDerivative(tangents, k, s);
            m1 = chaintangents::EndDerivative(tangents, k);
        } else {
            arcDerivatives(d, L, w, tangents(1, k) * s, tangents(1, k + 1), m0, m1);
        }
        auto* segment = new BezierCurve();
        segment->ControlFromTangents(start, end, m0, m1);
        if (split)
            chainsegments::AppendSplit(segment, start.z, end.z, intermediates, numIntermediates, index, list);
        else
            list.push_back(segment);
    }
    smooth_depth(list);
}

void HollowLeech::smooth_depth(std::list<BezierCurve*>& list)
{
    // The points with the section heights between them, each section taken once, in
    // stored order, before the first point it lies below.
    std::vector<Point3i> path;
    std::vector<bool> used(static_cast<size_t>(numIntermediates), false);
    path.push_back(points[0]);
    for (int k = 1; k < numPoints; ++k) {
        for (int i = 0; i < numIntermediates; ++i) {
            if (!used[i] && intermediates[i].z < points[k].z) {
                path.push_back(intermediates[i]);
                used[i] = true;
            }
        }
        path.push_back(points[k]);
    }
    BezierChain depth(path.data(), static_cast<int>(path.size()));
    if (depth.GetCurve().size() != list.size())
        return;
    auto source = depth.GetCurve().begin();
    for (BezierCurve* segment : list) {
        for (int i = 0; i < 4; ++i) {
            Point3i cp = segment->GetControlPoint(i);
            cp.y = (*source)->GetControlPoint(i).y;
            // Setting the point refreshes the segment's double copy.
            segment->SetControlPoint(i, cp);
        }
        ++source;
    }
}
