// A patch ply's free outline carried from its flat layout onto the sail: mapped into
// 3D (turned for a spinnaker's curved head), laid on the surface, cleared of the
// points that lie on the sail edges and closed by the ends of the edge runs; the
// plane the ply lies in, the outline resampled for the analysis mesh, and the flat
// outline trimmed by a knockback or cut-out line.
#include "patches/CPatchLayer.h"

#include "geometry/curves/BezierChainD.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Run3d = std::unique_ptr<Point3i[]>;

// Points within 1 mm of a sail edge run are the run's, not the outline's.
constexpr double kEdgeTolerance = 100.0;
// A ply whose runs would open wider than this (7/8 of a half turn) takes its plane
// from a reference ply opened to 3/4 of one.
constexpr double kNearlyInLine = 2.7488935718910663;
constexpr double kReferenceAngle = 2.3561944901923426;
// How far either way along the given direction a point looks for the surface (10 m).
constexpr double kProjectionReach = 1000000.0;
// Handed to SegmentIntersect when FindProjectedPointOnSail looks for the surface along its
// direction.
constexpr double kSurfaceTolerance = 0.05;
// Each chain curve is sampled at this parameter step.
constexpr double kCurveStep = 0.025;
// A knockback or cut-out line is run on this far (200 mm) past both ends.
constexpr double kCutLineExtension = 20000.0;
// Fewest outline points handed to the analysis mesh, and the count without a spacing.
constexpr int kMeshMinimumOutline = 7;
// Fewest points of a reef edge resampled to the mesh spacing.
constexpr int kMeshMinimumReefEdge = 6;
// Outline count used when the caller's spacing is zero or negative.
constexpr int kMeshDefaultOutline = 30;
// Outline points closer than this (0.1 mm) are merged before the mesh outline is measured and
// resampled.
constexpr double kMeshDuplicateTolerance = 10.0;
// The larger ply whose runs bound the mesh outline's pruning.
constexpr double kMeshPruneScale = 1.5;

// The chord of a run as doubles.
Point3d Chord(const Point3i* run, int n)
{
    // A null or empty run gives a zero chord, so a cross product with it is zero too and the
    // callers end up with no normal instead of reading past the array.
    return run != nullptr && n > 0 ? Point3d(run[n - 1] - run[0]) : Point3d(0.0, 0.0, 0.0);
}

// The chain's samples through the points with flat ends.
std::vector<Point3d> SmoothThrough(std::vector<Point3d> points)
{
    // One point or none spans no curve, so it goes back as it came.
    if (points.size() < 2)
        return points;
    BezierChainD chain;
    chain.SetPoints(points.data(), static_cast<int>(points.size()));
    chain.ReBuild(Point3d(0.0, 0.0, 0.0), Point3d(0.0, 0.0, 0.0));
    int curves = 0;
    int perCurve = 0;
    // The sample array is owned here. Its length is the curve count times the samples per curve,
    // both reported by Evaluate, so neither is assumed from the step.
    std::unique_ptr<Point3d[]> sampled(chain.Evaluate(&curves, &perCurve, kCurveStep));
    if (sampled == nullptr)
        return {};
    return std::vector<Point3d>(sampled.get(), sampled.get() + curves * perCurve);
}

// The point on the sail surface at p's x and z, when there is one.
bool OnSurface(CBasicSail* sail, Point3i& p) { return sail->GetSurface(0.0).GetOffset(p); }

} // namespace

// ---- Small polyline tests.

bool CPatchLayer::PointOnPolylineDist(Point2d* pts, int n, Point2d p, double& dist, double tolerance)
{
    // dist adds up the segments passed before the hit, then the part of the hit segment up to p's
    // foot. On (0,0), (100,0), (100,50) with a tolerance of 1, the point (100,20) misses the first
    // segment by 20, which adds 100, and meets the second at t = 0.4, which adds 20: dist is 120.
    dist = 0.0;
    if (pts == nullptr || n < 2)
        return false;
    for (int i = 0; i + 1 < n; ++i) {
        const Point2d a = pts[i];
        const Point2d d = pts[i + 1] - a;
        const double len2 = d.x * d.x + d.y * d.y;
        // A repeated point makes a segment of no length, which would divide by zero below. It is
        // passed over and adds nothing to dist.
        if (len2 > 0.0) {
            const double t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2;
            // The foot must fall within the segment, so a point just past an end of the polyline
            // does not count as on it, however near it lies.
            if (t >= 0.0 && t <= 1.0 && (p - (a + d * t)).norm() < tolerance) {
                dist += (p - a).norm();
                return true;
            }
        }
        dist += d.norm();
    }
    // On a miss dist holds the whole length of the polyline and is no position, so the result has
    // to be tested before dist is used.
    return false;
}

// The same walk in 3D, with the foot and its parameter t taken from the kernel.
// PrunePointsOnPatchEdges relies on a null run or one of fewer than two points giving false.
bool CPatchLayer::PointOnPolylineDist(Point3i* pts, int n, Point3i p, double& dist, double tolerance)
{
    dist = 0.0;
    if (pts == nullptr || n < 2)
        return false;
    for (int i = 0; i + 1 < n; ++i) {
        double t = 0.0;
        const Point3i q = GeomUtil::FindClosestPointOnLine(pts[i], pts[i + 1], p, t);
        if (t >= 0.0 && t <= 1.0 && (p - q).norm() < tolerance) {
            dist += (p - pts[i]).norm();
            return true;
        }
        dist += (pts[i + 1] - pts[i]).norm();
    }
    return false;
}

// Keeps, in their order, the points that lie on neither run. A missing run removes nothing, and
// null input gives a count of zero. The caller owns the returned array.
Point3i* CPatchLayer::PrunePointsOnPatchEdges(Point3i* pts, int n, int& outCount, Point3i* edge1, int count1,
                                              Point3i* edge2, int count2)
{
    std::vector<Point3i> kept;
    for (int i = 0; pts != nullptr && i < n; ++i) {
        double dist = 0.0;
        if (!PointOnPolylineDist(edge1, count1, pts[i], dist, kEdgeTolerance) &&
            !PointOnPolylineDist(edge2, count2, pts[i], dist, kEdgeTolerance))
            kept.push_back(pts[i]);
    }
    outCount = 0;
    return newarray::CopyOrNull(kept, outCount);
}

// Cuts the surface with a segment through p, running the reach to both sides along dir. The reach
// is multiplied by dir, so it is 10 m only for a dir of unit length. p is overwritten only when
// there is a hit; on false it keeps its value.
bool CPatchLayer::FindProjectedPointOnSail(Point3i& p, Point3d dir)
{
    if (m_sail == nullptr)
        return false;
    const Point3i reach(dir * kProjectionReach);
    int count = 0;
    std::unique_ptr<Point3i[]> hits(m_sail->GetSurface(0.0).SegmentIntersect(p + reach, p - reach, count, true,
                                                                             kSurfaceTolerance));
    if (hits == nullptr || count < 1)
        return false;
    // A curved sail can be crossed more than once within the reach, so the hit nearest to the
    // starting point is taken, on whichever side it lies.
    const Point3i* nearest = std::min_element(hits.get(), hits.get() + count, [&p](const Point3i& a, const Point3i& b) {
        return (a - p).norm() < (b - p).norm();
    });
    p = *nearest;
    return true;
}

// ---- The ply's plane on the sail.

void CPatchLayer::GetPlaneRuns(Point3i*& e1, int& n1, Point3i*& e2, int& n2, bool forRotations)
{
    // Both runs are new arrays that pass to the caller, who wraps them in Run3d. They are cleared
    // first, so without a parent the caller sees null runs with zero counts.
    e1 = e2 = nullptr;
    n1 = n2 = 0;
    if (m_parent == nullptr)
        return;
    // The ply's own runs serve while they open clearly. At 90 degrees they are used as they are;
    // at 170 degrees, past the limit of 157.5, their chords are so nearly parallel that the cross
    // product would give an unsteady plane. A wrap-around ply goes to the reference ply whatever
    // its angle.
    if (!m_reefWrapAround && !(m_desiredReefAngle > kNearlyInLine)) {
        e1 = m_parent->GetEdge1Points3d(this, n1);
        e2 = m_parent->GetEdge2Points3d(this, n2);
        return;
    }
    // For the rotations a wrap-around ply is measured by its base width, while the normal uses the
    // full width. The edge indent is likewise carried over for the rotations only, so the two
    // callers may get different runs for the same ply.
    const double width = forRotations && m_reefWrapAround ? m_reefBaseWidth : m_width;
    CPatchLayer reference(m_sail, m_parent, m_length, width, kReferenceAngle, Stack, true, false);
    if (forRotations)
        reference.SetEdgeIndent(m_edgeIndent);
    e1 = m_parent->GetEdge1Points3d(&reference, n1);
    e2 = m_parent->GetEdge2Points3d(&reference, n2);
}

// The unit vector across the chords of the two runs. Its sign follows their order: swapping run 1
// and run 2 would turn it to the other side of the sail.
Point3d CPatchLayer::GetPatchNormal()
{
    Point3i* a = nullptr;
    Point3i* b = nullptr;
    int n1 = 0;
    int n2 = 0;
    GetPlaneRuns(a, n1, b, n2, false);
    Run3d e1(a);
    Run3d e2(b);
    const Point3d normal = Chord(e1.get(), n1).cross_prod(Chord(e2.get(), n2));
    const double len = normal.norm();
    // Runs in line have no plane: no normal rather than a division by zero.
    return len > 0.0 ? normal / len : Point3d(0.0, 0.0, 0.0);
}

// Finds the two turns that take the ply's plane to XZ: vectors are turned by -rotX about X and
// then by rotZ about Z. Whoever maps back must undo them in the opposite order, as
// GetAdjustedCurvePointsFor3D does.
void CPatchLayer::ComputeRotationsFor3DDrawing(Point3i& origin, double& rotX, double& rotZ)
{
    Point3i* a = nullptr;
    Point3i* b = nullptr;
    int n1 = 0;
    int n2 = 0;
    GetPlaneRuns(a, n1, b, n2, true);
    Run3d e1(a);
    Run3d e2(b);
    Point3d normal = Chord(e1.get(), n1).cross_prod(Chord(e2.get(), n2));
    const double len = normal.norm();
    normal = len > 0.0 ? normal / len : Point3d(0.0, 0.0, 0.0);
    // A normal without a y part would divide by zero, so rotX stays zero for it, as it does for
    // the zero normal of runs in line.
    rotX = normal.y != 0.0 ? std::atan(normal.z / normal.y) : 0.0;
    const Point3d r = normal.rotateX(-rotX);
    rotZ = 0.0;
    if (r.x != 0.0) {
        const double angle = std::atan(r.y / r.x);
        if (angle == 0.0)
            rotZ = angle;
        else
            rotZ = r.x > 0.0 ? angle - modelunits::kHalfPi : angle + modelunits::kHalfPi;
    }
    // The start of run 1 is the corner about which the flat outline is placed.
    origin = e1 != nullptr && n1 > 0 ? e1[0] : Point3i();
}

// ---- The outline in 3D.

Point3i* CPatchLayer::GetAdjustedCurvePointsFor3D(int& n, Point3i origin, double rotX, double rotZ, Point3i* edge1,
                                                  Point3i* edge2, int count1, int count2)
{
    // Cleared before the checks, so each early return reports no points.
    n = 0;
    UpdateOutline(false);
    if (m_outline == nullptr || edge1 == nullptr || edge2 == nullptr || count1 < 1 || count2 < 1 ||
        m_edge1Points == nullptr || m_edge2Points == nullptr)
        return nullptr;
    // Both chords are turned into the XZ plane first, so that the sail's corner angle can be
    // compared with the flat one.
    const Point3i chord1 = (edge1[count1 - 1] - edge1[0]).rotateX(-rotX).rotateZ(rotZ);
    const Point3i chord2 = (edge2[count2 - 1] - edge2[0]).rotateX(-rotX).rotateZ(rotZ);
    const double a3 = chord1.angle_betweenXZ(chord2);
    const Point2d flat1 = m_edge1Points[m_numEdge1Points - 1] - m_edge1Points[0];
    const Point2d flat2 = m_edge2Points[m_numEdge2Points - 1] - m_edge2Points[0];
    const double a2 = flat1.angle_between(flat2);
    // Lines up the bisectors of the two corners. With the flat run 1 at 10 degrees and a flat
    // corner of 80 the bisector is at 50; with the sail's chord at 20 and a corner of 70 it is at
    // 55, so the outline turns by -5.
    const double turn = (flat1.get_angle() + a2 / 2.0) - (chord1.get_angleXZ() + a3 / 2.0);
    const Point3d reference = Point3d(chord1).rotateY(-a3 / 2.0);
    const double half = std::abs(a3) / 2.0;

    int count = 0;
    std::unique_ptr<Point2d[]> polygon(m_outline->GetPolylineStraight(count));
    const Point2d corner = m_outline->GetCorner();
    std::vector<Point3d> points;
    for (int i = 0; i < count; ++i) {
        // The flat corner becomes the origin and flat y becomes z, which puts the outline into the
        // plane the chords were turned to.
        Point3d p(polygon[i].x - corner.x, 0.0, polygon[i].y - corner.y);
        p = p.rotateY(turn);
        // The flat corner angle spread onto the sail's; runs in line on the sail have
        // no angle to spread onto.
        if (half > 0.0)
            p = p.rotateY(p.angle_betweenXZ(reference) / half * (a2 - a3) * 0.5);
        // Undoes the two turns in reverse order, then moves the corner from zero to its place on
        // the sail.
        p = p.rotateZ(-rotZ).rotateX(rotX);
        points.push_back(p + Point3d(origin));
    }
    // The ends are set to the exact ends of the runs, since the mapped ones meet them only
    // roughly. This comes before the smoothing, so that the spline is built through the true ends.
    points.front() = Point3d(edge1[count1 - 1]);
    points.back() = Point3d(edge2[count2 - 1]);
    if (m_outline->GetIsSpline())
        points = SmoothThrough(std::move(points));
    // Rounded to model units only here, so that rounding does not build up through the turns and
    // the smoothing.
    std::vector<Point3i> rounded(points.begin(), points.end());
    return newarray::CopyOrNull(rounded, n);
}

// Gives the outline in the ply's turned plane as x and z with a zero third part, measured from the
// corner. Only the two end points come from the runs on the sail; those between are the flat
// polygon's, less its corner. The caller owns the array.
Point3d* CPatchLayer::GetRotatedCurvePointsFor3D(int& n, Point3i /*origin*/, double rotX, double rotZ)
{
    n = 0;
    if (m_parent == nullptr || m_outline == nullptr)
        return nullptr;
    int n1 = 0;
    int n2 = 0;
    Run3d e1(m_parent->GetEdge1Points3d(this, n1));
    Run3d e2(m_parent->GetEdge2Points3d(this, n2));
    if (e1 == nullptr || e2 == nullptr || n1 < 1 || n2 < 1)
        return nullptr;
    UpdateOutline(false);
    const auto turned = [rotX, rotZ](const Point3i& v) {
        const Point3d t = Point3d(v).rotateX(-rotX).rotateZ(rotZ);
        return Point3d(t.x, t.z, 0.0);
    };
    int count = 0;
    std::unique_ptr<Point2d[]> polygon(m_outline->GetPolylineStraight(count));
    const Point2d corner = m_outline->GetCorner();
    std::vector<Point3d> points;
    points.push_back(turned(e1[n1 - 1] - e1[0]));
    for (int i = 1; i + 1 < count; ++i)
        points.emplace_back(polygon[i].x - corner.x, polygon[i].y - corner.y, 0.0);
    // Measured from the start of run 1 like the first end, so both ends share one origin.
    points.push_back(turned(e2[n2 - 1] - e1[0]));
    if (m_outline->GetIsSpline())
        points = SmoothThrough(std::move(points));
    return newarray::CopyOrNull(points, n);
}

// Common path of the drawn and the meshed outline. It puts the inner points on the surface, drops
// those with no surface at their place, prunes the rest against the prune runs and closes the
// curve with the ends of the framing runs. Both framing runs must be non-null with at least one
// point; the callers check this. The result has at least two points.
std::vector<Point3i> CPatchLayer::FramedCurveOnSail(bool useRotation, Point3i* edge1, int count1, Point3i* edge2,
                                                   int count2, Point3i* prune1, int prune1Count, Point3i* prune2,
                                                   int prune2Count)
{
    std::vector<Point3i> onSail;
    if (useRotation) {
        Point3i origin;
        double rotX = 0.0;
        double rotZ = 0.0;
        ComputeRotationsFor3DDrawing(origin, rotX, rotZ);
        int m = 0;
        Run3d pts(GetAdjustedCurvePointsFor3D(m, origin, rotX, rotZ, edge1, edge2, count1, count2));
        // The first and last points are left out because the ends of the runs are added below. An
        // empty result gives m = 0 and the loop does not run.
        for (int i = 1; i + 1 < m; ++i) {
            Point3i p = pts[i];
            if (OnSurface(m_sail, p))
                onSail.push_back(p);
        }
    } else {
        for (int i = 1; i + 1 < m_numCurvePoints; ++i) {
            // Without the turning, flat x and y are taken directly as the sail's x and z. The cast
            // drops the fraction, so 12.9 becomes 12.
            Point3i p(static_cast<int>(m_curvePoints[i].x), 0, static_cast<int>(m_curvePoints[i].y));
            if (OnSurface(m_sail, p))
                onSail.push_back(p);
        }
    }
    int kept = 0;
    Run3d pruned(PrunePointsOnPatchEdges(onSail.data(), static_cast<int>(onSail.size()), kept, prune1, prune1Count,
                                         prune2, prune2Count));
    std::vector<Point3i> curve;
    curve.push_back(edge1[count1 - 1]);
    curve.insert(curve.end(), pruned.get(), pruned.get() + kept);
    curve.push_back(edge2[count2 - 1]);
    return curve;
}

void CPatchLayer::get_adjusted_final_curve_points_for_3D(int& n, Point3i* edge1, Point3i* edge2, int count1,
                                                         int count2)
{
    // The kept curve is dropped before any check, so a failed build leaves none instead of one
    // from an earlier layout.
    delete[] m_finalCurvePoints3d;
    m_finalCurvePoints3d = nullptr;
    m_numFinalCurvePoints3d = 0;
    n = 0;
    UpdateOutline(false);
    if (m_sail == nullptr || edge1 == nullptr || edge2 == nullptr || count1 < 1 || count2 < 1)
        return;
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    // These two types take the turned mapping for their curved heads; other sails take the flat
    // coordinates as they are.
    const bool spinnaker = type == CBasicSail::Spinnaker || type == CBasicSail::Asym;
    const std::vector<Point3i> curve =
        FramedCurveOnSail(spinnaker, edge1, count1, edge2, count2, edge1, count1, edge2, count2);
    m_finalCurvePoints3d = newarray::Copy(curve, m_numFinalCurvePoints3d);
    n = m_numFinalCurvePoints3d;
}

// Builds the curve only when it is marked dirty. Otherwise the kept one is returned whatever runs
// are passed, so a change to the runs has to mark it dirty first. The caller owns the copy; the
// kept array stays with the ply.
Point3i* CPatchLayer::GetAdjustedFinalCurvePointsFor3D(int& n, Point3i* edge1, Point3i* edge2, int count1, int count2)
{
    if (m_curve3dDirty) {
        int built = 0;
        get_adjusted_final_curve_points_for_3D(built, edge1, edge2, count1, count2);
        m_curve3dDirty = false;
    }
    n = m_finalCurvePoints3d != nullptr ? m_numFinalCurvePoints3d : 0;
    return GeomUtil::CopyPoints(m_finalCurvePoints3d, n);
}

// Fetches the ply's own runs for the call and frees them on return, which is possible because the
// result is a copy.
Point3i* CPatchLayer::GetAdjustedFinalCurvePointsFor3D(int& n)
{
    n = 0;
    int n1 = 0;
    int n2 = 0;
    Run3d e1(m_parent != nullptr ? m_parent->GetEdge1Points3d(this, n1) : nullptr);
    Run3d e2(m_parent != nullptr ? m_parent->GetEdge2Points3d(this, n2) : nullptr);
    return GetAdjustedFinalCurvePointsFor3D(n, e1.get(), e2.get(), n1, n2);
}

// The box only grows, so the caller must start min and max with usable values, and several plies
// can be gathered into one box. Without a sail, a parent or a flat curve it is left as it was.
void CPatchLayer::GetBoundingBox(Point3i& min, Point3i& max)
{
    if (m_sail == nullptr || m_parent == nullptr)
        return;
    UpdateOutline(false);
    if (m_curvePoints == nullptr)
        return;
    int n1 = 0;
    int n2 = 0;
    Run3d e1(m_parent->GetEdge1Points3d(this, n1));
    Run3d e2(m_parent->GetEdge2Points3d(this, n2));
    int nc = 0;
    Run3d curve(GetAdjustedFinalCurvePointsFor3D(nc, e1.get(), e2.get(), n1, n2));
    // Widened from the caller's box: the kernel's box would start afresh on each line.
    const auto widen = [&min, &max](const Point3i* pts, int n) {
        for (int i = 0; pts != nullptr && i < n; ++i) {
            min = Point3i(std::min(min.x, pts[i].x), std::min(min.y, pts[i].y), std::min(min.z, pts[i].z));
            max = Point3i(std::max(max.x, pts[i].x), std::max(max.y, pts[i].y), std::max(max.z, pts[i].z));
        }
    };
    widen(e1.get(), n1);
    widen(e2.get(), n2);
    widen(curve.get(), nc);
}

Point3i* CPatchLayer::GetAdjustedFinalCurvePointsForMeshing3D(int& n, double spacing, bool useRotation,
                                                              bool closeReefEdge)
{
    n = 0;
    UpdateOutline(false);
    if (m_sail == nullptr || m_parent == nullptr)
        return nullptr;
    int n1 = 0;
    int n2 = 0;
    Run3d e1(m_parent->GetEdge1Points3d(this, n1));
    Run3d e2(m_parent->GetEdge2Points3d(this, n2));
    if (e1 == nullptr || e2 == nullptr || n1 < 1 || n2 < 1)
        return nullptr;
    // A temporary ply half as large again, so 200 by 100 becomes 300 by 150. Its runs go on past
    // this ply's own, so outline points that lie on the sail edge beyond the ends of those are
    // pruned as well.
    CPatchLayer wider(m_sail, m_parent, m_length * kMeshPruneScale, m_width * kMeshPruneScale, m_desiredReefAngle,
                      Stack, m_standardHeadPatch, m_reefWrapAround);
    int b1 = 0;
    int b2 = 0;
    Run3d bound1(m_parent->GetEdge1Points3d(&wider, b1));
    Run3d bound2(m_parent->GetEdge2Points3d(&wider, b2));
    std::vector<Point3i> outline =
        FramedCurveOnSail(useRotation, e1.get(), n1, e2.get(), n2, bound1.get(), b1, bound2.get(), b2);
    // Done before the length is measured and the line resampled, so that nearly coincident points
    // do not leave tiny segments in the outline.
    GeomUtil::RemoveDuplicates(outline, kMeshDuplicateTolerance);

    const bool reefLuff = closeReefEdge && IsAt(PatchLocation::ReefLuff);
    const bool reefLeech = closeReefEdge && IsAt(PatchLocation::ReefLeech);
    std::vector<Point3i> reefEdge;
    int count = kMeshDefaultOutline;
    if (spacing > 0.0) {
        // One more point than the whole spacings that fit, but never under the minimum. A length
        // of 50000 at a spacing of 6000 gives 8 + 1 = 9 points; at 20000 it gives 2 + 1 = 3,
        // raised to 7.
        count = std::max(kMeshMinimumOutline, static_cast<int>(GeomUtil::SumLength(outline.data(),
                                                                                   static_cast<int>(outline.size())) /
                                                               spacing) +
                                                  1);
        const auto resampled = [spacing](Point3i* run, int runCount) {
            // The same count for a reef edge with its own lower minimum: 20000 at 6000 gives 3 + 1
            // = 4, raised to 6.
            int m = std::max(kMeshMinimumReefEdge, static_cast<int>(GeomUtil::SumLength(run, runCount) / spacing) + 1);
            Run3d out(GeomUtil::Interpolate(run, runCount, m, 1.0));
            return out != nullptr ? std::vector<Point3i>(out.get(), out.get() + m) : std::vector<Point3i>();
        };
        if (reefLuff)
            reefEdge = resampled(e2.get(), n2);
        else if (reefLeech)
            reefEdge = resampled(e1.get(), n1);
    } else if (reefLuff) {
        reefEdge.assign(e2.get(), e2.get() + n2);
    } else if (reefLeech) {
        reefEdge.assign(e1.get(), e1.get() + n1);
    }
    int m = count;
    Run3d line(GeomUtil::Interpolate(outline.data(), static_cast<int>(outline.size()), m, 1.0));
    std::vector<Point3i> result;
    if (reefLuff && !reefEdge.empty())
        result.assign(reefEdge.begin(), reefEdge.end() - 1);
    if (line != nullptr)
        result.insert(result.end(), line.get(), line.get() + m);
    if (reefLeech && !reefEdge.empty())
        result.insert(result.end(), reefEdge.rbegin() + 1, reefEdge.rend());
    return newarray::CopyOrNull(result, n);
}

// ---- The flat outline trimmed by a knockback or cut-out line.

void CPatchLayer::TrimOutlineToCutPoints(Point2d*& edge1, int& count1, Point2d*& edge2, int& count2, Point2d*& curve,
                                         int& nc, std::vector<Point2d> cutLine, std::vector<Point2d> perimeter)
{
    if (cutLine.size() < 2 || edge1 == nullptr || count1 < 1 || edge2 == nullptr || count2 < 1)
        return;
    std::vector<Point2d> line;
    // A negative distance moves the end away from its neighbour, so the line is lengthened in its
    // own direction and reaches across the ply even if it was drawn short.
    line.push_back(cutLine[0].translate_toward(cutLine[1], -kCutLineExtension));
    line.insert(line.end(), cutLine.begin(), cutLine.end());
    line.push_back(cutLine.back().translate_toward(cutLine[cutLine.size() - 2], -kCutLineExtension));

    std::vector<Point2d> region = line;
    // The corner is where both runs start. With c at (0,0) and run ends at (10,2) and (3,12), the
    // extra point below is (-13,-14), on the far side of the corner from the ply.
    const Point2d c = edge1[0];
    // A line that rises past the corner closes round a point beyond it, outside the ply.
    if (line.front().y > c.y || line.back().y > c.y)
        region.push_back(c + (c - edge1[count1 - 1]) + (c - edge2[count2 - 1]));
    region.push_back(region.front());

    // Only the part of the line within the perimeter can trim. If there is none, the runs, the
    // curve and the detail lines all stay as they were.
    const std::vector<Point2d> inside = GeomUtil::GetPolylineCutToPerimeter(line, perimeter);
    if (inside.empty())
        return;
    // The order matters: the last argument is true for run 1 and stays true for the next piece
    // only while nothing has changed. If run 1 is cut, run 2 and the curve get false, so at most
    // one changed piece is handled with true.
    const bool changed1 = GeomUtil::GetPolylineSimpleDifference(edge1, count1, region, inside, true);
    const bool changed2 = GeomUtil::GetPolylineSimpleDifference(edge2, count2, region, inside, !changed1);
    GeomUtil::GetPolylineSimpleDifference(curve, nc, region, inside, !(changed1 || changed2));
    // The ply's own detail lines are trimmed by the same region, always with false, whatever
    // happened to the outline.
    for (std::vector<Point2d>& detail : m_detailLines)
        GeomUtil::GetPolylineSimpleDifference(detail, region, inside, false);
}
