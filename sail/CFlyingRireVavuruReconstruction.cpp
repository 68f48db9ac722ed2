// The flying shape rebuilt from the traces: the flying sail's sections shown on the
// screen as editable curves, and the traced curves and batten ends turned back into
// sections and roach values by cutting each viewing ray with the plane its point
// belongs to; the camera nudged so the head falls on the traced head.
#include "sail/CFlyingRireVavuru.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/curves/SectionSmoothing.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"

#include <cmath>
#include <memory>

namespace {

// Below this a ray is taken as parallel to a plane, a direction as level.
constexpr double kParallel = 1e-8;
// How near (screen units) the projected head must come to the traced head.
constexpr double kAlignTolerance = 1e-4;
// Each step costs one projection of the head, and the loop ends sooner once both screen errors are
// within kAlignTolerance.
constexpr int kAlignSteps = 20;
// The first secant of the alignment is taken from a probe this fraction of the
// camera's eye-to-target distance.
constexpr double kAlignProbe = 1e-3;

// Lossless, since a double holds any 32-bit model coordinate exactly; the projections and plane
// cuts then run without integer rounding.
Point3d AsDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

} // namespace

Point2d CFlyingRireVavuru::Project(const MyMatrix& M, const Point3d& p)
{
    const Point3d q = (M * MyMatrix::BuildVertVector(p)).GetQuadVector();
    return Point2d(q.x, q.y);
}

// A single screen point has no depth of its own, so callers unproject it at two different depths
// and take the line through the two results as its viewing ray.
Point3d CFlyingRireVavuru::Unproject(const MyMatrix& inverse, double x, double y, double d)
{
    return (inverse * MyMatrix::BuildVertVector(Point3d(x, y, d))).GetQuadVector();
}

// Both lists are filled in step, so entry i of the curves and of the polylines belongs to section
// i of the sail. They are emptied before the count is tested, so a section-point count below 3
// leaves them empty.
void CFlyingRireVavuru::init_flying_sail_curves(Point2i /*unused*/)
{
    if (!m_flyingSail)
        return;
    m_flyingSail->SetStaticTranslate(true);
    m_screenCurves.clear();
    m_sectionPolylines.clear();
    const MyMatrix M = GetCameraTransform();
    const int N = m_sectionPoints;
    for (CSailSection* section : m_flyingSail->GetSections()) {
        if (N < 3)
            continue;
        std::vector<Point3d> polyline;
        std::vector<Point2d> control;
        for (int j = 0; j < N; ++j) {
            // Even steps that include both ends: with N = 4 the parameters are 0, 1/3, 2/3 and 1.
            const Point3d p = AsDouble(section->GetPointAlongSectionCurve(static_cast<double>(j) / (N - 1)));
            polyline.push_back(p);
            control.push_back(Project(M, p));
        }
        m_sectionPolylines.push_back(std::move(polyline));
        m_screenCurves.emplace_back(control.data(), N);
    }
    m_curveCameraTransform = M;
    init_batten_points();
}

// The 3D points are the source here and the screen curves the result. A curve point with no 3D
// partner keeps its place, and curves beyond the last polyline are left alone.
void CFlyingRireVavuru::reproject_flying_sail_curves()
{
    if (!m_flyingSail)
        return;
    const MyMatrix M = GetCameraTransform();
    for (size_t i = 0; i < m_screenCurves.size() && i < m_sectionPolylines.size(); ++i) {
        CEditableCurve& curve = m_screenCurves[i];
        const std::vector<Point3d>& polyline = m_sectionPolylines[i];
        std::vector<Point2d> control;
        for (int j = 0; j < curve.GetNumPoints(); ++j)
            control.push_back(static_cast<size_t>(j) < polyline.size() ? Project(M, polyline[static_cast<size_t>(j)])
                                                                       : curve.GetPoint(j));
        curve.SetPoints(control.data(), static_cast<int>(control.size()), false);
    }
}

// The old sections supply leech, luff and position for every cut, so they must stay alive until
// the loop is over. New sections are held by smart pointers meanwhile, and the flying sail's own
// list is replaced only when all of them are made.
void CFlyingRireVavuru::build_flying_sail()
{
    // A design loaded before its base is named, or whose sections changed since the
    // traces were made, has nothing to rebuild from: it is left as it is.
    if (!m_flyingSail || !m_baseSail || m_screenCurves.empty() ||
        m_flyingSail->GetNumSections() < static_cast<int>(m_screenCurves.size()))
        return;
    m_flyingSail->SetStaticTranslate(true);
    for (CSailSection* s : m_flyingSections)
        delete s;
    m_flyingSections.clear();
    m_sectionPolylines.clear();
    const MyMatrix M = GetCameraTransform();
    const MyMatrix Mi = M.inverse();
    std::vector<std::unique_ptr<CSailSection>> made;
    std::vector<std::vector<Point3d>> polylines;
    for (size_t i = 0; i < m_screenCurves.size(); ++i) {
        CSailSection& reference = *m_flyingSail->GetSections()[i];
        const Point3i leech = reference.GetLeechPos();
        if (reference.IsDirty())
            reference.rebuild_bezier();
        const Point3i luff = reference.GetLuffPos();
        // Worked in integers: the plane holds the chord and the across-boat direction.
        const Point3d n = AsDouble((luff - leech).cross_prod(Point3i(0, -1, 0)));
        // With the chord (dx, dy, dz) from leech to luff, the normal above is (dz, 0, -dx). A
        // level chord (-3, 0, 0) gives (0, 0, 3), hence a horizontal plane through the leech; a
        // chord that rises tilts the plane with it.
        const Point3d L = AsDouble(leech);
        const CEditableCurve& curve = m_screenCurves[i];
        const int count = curve.GetNumPoints();
        std::vector<Point3d> points;
        for (int j = 0; j < count; ++j) {
            const Point2d s = curve.GetPoint(j);
            // The two depths only have to differ: they give two points of one viewing ray, and the
            // plane cut uses the line through them.
            const Point3d A = Unproject(Mi, s.x, s.y, -m_near);
            const Point3d B = Unproject(Mi, s.x, s.y, -m_far);
            Point3d X;
            // Only the foot's inner points follow the foot round. With four points, j = 1 and 2
            // are lowered, while 0 and 3 are cut with the plane through the chord itself.
            if (i == 0 && j > 0 && j < count - 1)
                X = apply_foot_round_correction(A, B, L, n);
            else
                GeomUtil::ProjectedLinePlaneIntersect(A, B, L, n, X);
            points.push_back(X);
        }
        std::unique_ptr<CSailSection> S(m_baseSail->CreateSectionAt(reference.GetPosition()));
        S->SetSail(m_flyingSail);
        S->SetDirty(true);
        // The foot is left with the shape that CreateSectionAt gave it. For the others the twist
        // comes from the chord between the first and last traced points, seen in the XY plane and
        // turned into degrees.
        if (i > 0 && !points.empty()) {
            const Point3d chord = points.back() - points.front();
            const double twist = -chord.angle_betweenXY(Point3d(1.0, 0.0, 0.0)) * modelunits::kDegreesPerRadian;
            BezierCurveD fwd;
            BezierCurveD aft;
            double fit = 0.0;
            SectionSmoothing::GetSectionParams(points, fwd, aft, *S, fit);
            // The section's own rules hold the foot and a gaff topsail's top at 0 and
            // give a spinnaker's luff the same twist.
            S->SetTwist(twist);
            S->SetDirty(true);
        }
        made.push_back(std::move(S));
        polylines.push_back(std::move(points));
    }
    // Two separate sets are needed because each has its own owner: the copies go to the flying
    // sail, which deletes them on the next replacement, and the originals stay in
    // m_flyingSections. Sharing the pointers would free them twice.
    std::vector<CSailSection*> copies;
    for (std::unique_ptr<CSailSection>& s : made) {
        copies.push_back(new CSailSection(*s));
        m_flyingSections.push_back(s.release());
    }
    ReplaceFlyingSections(std::move(copies));
    m_sectionPolylines = std::move(polylines);
    m_flyingSail->SetGeomDirty(true);
    m_flyingSail->SetViewDirty(true);
    // The new polylines must be in place first, since this reads them. The curves are thereby
    // snapped to the projections of the points just found, and the batten points are then taken
    // afresh from the rebuilt sail.
    reproject_flying_sail_curves();
    init_batten_points();
    m_dataChanged = false;
    m_sectionListDirty = true;
}

// Takes ownership of the new sections and deletes the old ones, so the argument must not hold a
// pointer that is still in the list, and references to old sections end here.
void CFlyingRireVavuru::ReplaceFlyingSections(std::vector<CSailSection*> sections)
{
    std::vector<CSailSection*>& list = m_flyingSail->GetSections();
    for (CSailSection* s : list)
        delete s;
    list = std::move(sections);
}

Point3d CFlyingRireVavuru::apply_foot_round_correction(Point3d p0, Point3d p1, Point3d planePoint, Point3d normal)
{
    const Point3d T = AsDouble(m_flyingSail->GetOrigin(MAST_MAX_BEND));
    const Point3d C = AsDouble(m_flyingSail->GetClew());
    const double footLength = (T - C).norm();
    const Point3d d = p1 - p0;
    Point3d Q;
    if (std::fabs(d.z) > kParallel)
        Q = p0 + d * ((T.z - p0.z) / d.z);
    // u is the fraction of the way from T to C, so u * footLength is the distance along the foot
    // at which the round is looked up: 0.5 on a foot of 4000 reads the curve at 2000. Without a
    // foot curve the round stays 0 and the plane is not moved.
    double u = 0.0;
    GeomUtil::FindClosestPointOnLine(T, C, Q, u);
    double round = 0.0;
    if (CEditableCurve* foot = m_flyingSail->GetFootCurveData())
        if (BezierChain* chain = foot->GetCurve())
            round = chain->GetPointAtZ(u * footLength).x;
    const Point3d lowered(planePoint.x, planePoint.y, planePoint.z - round);
    // The usual ray and plane cut. With p0.z = 10, d.z = -20, normal (0, 0, 3) and the lowered
    // plane at z = -2, along is -60 and the numerator -36, so the point lies 0.6 along d, at z =
    // -2.
    const double along = normal.dot(d);
    if (std::fabs(along) <= kParallel)
        return Point3d();
    return p0 + d * (normal.dot(lowered - p0) / along);
}

// The index is not checked, so callers keep it within the batten list. The array returned by
// GetPoints3d is owned here and freed on return.
std::vector<Point3d> CFlyingRireVavuru::BattenLine(int i) const
{
    std::vector<Point3d> line;
    CSailBatten* batten = m_flyingSail->GetBattenList()[static_cast<size_t>(i)];
    if (!batten)
        return line;
    int n = 0;
    const std::unique_ptr<Point3i[]> points(batten->GetPoints3d(n, -1.0, false));
    for (int k = 0; points && k < n; ++k)
        line.push_back(AsDouble(points[static_cast<size_t>(k)]));
    return line;
}

// Starts from an empty list, so points moved by update_batten_point are lost when this runs again.
void CFlyingRireVavuru::init_batten_points()
{
    m_battenPoints.clear();
    if (!m_flyingSail)
        return;
    for (size_t i = 0; i < m_flyingSail->GetBattenList().size(); ++i) {
        const std::vector<Point3d> line = BattenLine(static_cast<int>(i));
        if (!line.empty())
            m_battenPoints.push_back(line.front());
    }
}

void CFlyingRireVavuru::update_batten_point(int index, Point2d screen)
{
    if (!m_flyingSail || index < 0 || index >= static_cast<int>(m_battenPoints.size()) ||
        index >= static_cast<int>(m_flyingSail->GetBattenList().size()))
        return;
    const MyMatrix Mi = GetInverseCameraTransform();
    const std::vector<Point3d> line = BattenLine(index);
    if (line.empty())
        return;
    const Point3d P0 = line.front();
    const Point3d P1 = line.back();
    const Point3d W1 = Unproject(Mi, screen.x, screen.y, 0.0);
    const Point3d W2 = Unproject(Mi, screen.x, screen.y, 1.0);
    const Point3d d = P1 - P0;
    Point3d X;
    // The normal is at right angles to both d and the Y axis, so the plane holds the batten's line
    // and the across-boat direction: d = (3, 0, 1) gives (1, 0, -3), whose product with d is 0.
    // The crossing can still lie off the line in Y, which the closest-point step corrects.
    GeomUtil::ProjectedLinePlaneIntersect(W1, W2, P0, Point3d(d.z, 0.0, -d.x), X);
    double u = 0.0;
    GeomUtil::FindClosestPointOnLine(P0, P1, X, u);
    m_battenPoints[static_cast<size_t>(index)] = P0 + d * u;
}

void CFlyingRireVavuru::build_batten_roach_values()
{
    if (!m_flyingSail)
        return;
    std::vector<CSailBatten*>& battens = m_flyingSail->GetBattenList();
    if (battens.empty())
        return;
    const Point3d HA = AsDouble(m_flyingSail->GetHeadAft());
    const Point3d C = AsDouble(m_flyingSail->GetClew());
    const double dx = C.x - HA.x;
    const double dz = C.z - HA.z;
    const double span = dz * dz + dx * dx;
    for (size_t i = 0; i < m_battenPoints.size() && i < battens.size(); ++i) {
        CSailBatten* batten = battens[i];
        if (!batten)
            continue;
        const CSailSection* section = batten->GetSection();
        // The point turned about the vertical by its section's twist into the sail's plane.
        const double a = (section ? section->GetTwist() : 0.0) * modelunits::kDegree;
        const Point3d& P = m_battenPoints[i];
        const double x = P.x * std::cos(a) + P.y * std::sin(a);
        const double z = P.z;
        // t runs from 0 at the head's aft end to 1 at the clew. If the two coincide in x and z, t
        // stays 0 and the distance is taken from the head, avoiding a division by zero.
        const double t = span > 0.0 ? ((z - HA.z) * dz + (x - HA.x) * dx) / span : 0.0;
        double cx = HA.x + t * dx;
        double cz = HA.z + t * dz;
        if (t < 0.0) {
            cx = HA.x;
            cz = HA.z;
        } else if (t > 1.0) {
            cx = C.x;
            cz = C.z;
        }
        double distance = std::hypot(x - cx, z - cz);
        const bool atEnd = (x == HA.x && z == HA.z) || (x == C.x && z == C.z);
        // The cross product tells the side of the leech. With the head at x = 0, z = 1000 and the
        // clew at x = 0, z = 0, a point at x = -50, z = 400 gives 50000, so its roach is -50; at x
        // = 50 it is +50.
        if (!atEnd && (z - C.z) * (HA.x - C.x) - (x - C.x) * (HA.z - C.z) > 0.0)
            distance = -distance;
        batten->SetRoach(modelunits::truncate(distance));
    }
}

void CFlyingRireVavuru::align_to_view()
{
    if (!m_flyingSail || m_screenCurves.empty())
        return;
    int n = 0;
    const std::unique_ptr<Point3i[]> luff(m_flyingSail->GetLuffPoints(n));
    const std::vector<Point3i> luffPoints = ToPointVector(luff.get(), n);
    if (luffPoints.empty())
        return;
    const Point3d head = AsDouble(luffPoints.back());
    const Point2d traced = m_screenCurves.back().GetPoint(0);
    const Point3d start = m_direction;
    // The camera transform reads m_direction, so each trial target has to be written there. The
    // start value is put back after the search, and the setter is called only if the target moved.
    const auto headAt = [&](const Point3d& target) {
        m_direction = target;
        return Project(GetCameraTransform(), head);
    };
    Point3d target = start;
    Point2d B = headAt(target);
    Point2d D = traced - B;
    // The first secant of each coordinate comes from a small probe step.
    const double probe = kAlignProbe * (start - m_position).norm();
    // Screen x is steered by the target's x and screen y by its z; the target's y is never
    // changed. A slope of 0.5 and an error of 0.1 move the target by 0.2.
    double slopeX = 0.0;
    double slopeZ = 0.0;
    if (probe > 0.0) {
        slopeX = (headAt(target + Point3d(probe, 0.0, 0.0)).x - B.x) / probe;
        slopeZ = (headAt(target + Point3d(0.0, 0.0, probe)).y - B.y) / probe;
    }
    for (int step = 0; step < kAlignSteps && (std::fabs(D.x) > kAlignTolerance || std::fabs(D.y) > kAlignTolerance);
         ++step) {
        Point3d next = target;
        if (std::fabs(D.x) > kAlignTolerance && slopeX != 0.0)
            next.x += D.x / slopeX;
        if (std::fabs(D.y) > kAlignTolerance && slopeZ != 0.0)
            next.z += D.y / slopeZ;
        // Neither coordinate can move, because its error is small enough or its slope is zero, so
        // further steps would repeat this one. This is also the way out when the eye and the
        // target coincide and no probe was made.
        if (next.x == target.x && next.z == target.z)
            break;
        const Point2d moved = headAt(next);
        // A slope is renewed only for a coordinate that moved; otherwise the difference below
        // would be a division by zero.
        if (next.x != target.x)
            slopeX = (moved.x - B.x) / (next.x - target.x);
        if (next.z != target.z)
            slopeZ = (moved.y - B.y) / (next.z - target.z);
        target = next;
        B = moved;
        D = traced - B;
    }
    // The last target is kept even if the steps ran out before the tolerance was met.
    m_direction = start;
    if (target.x != start.x || target.z != start.z)
        SetCameraDirection(target);
}

// The new sections are all created before the old list goes, since they are derived from the sail
// as it stands. The traces are not touched: with fewer sections than curves, build_flying_sail
// does nothing until the curves are made again.
void CFlyingRireVavuru::ResetSections(int count)
{
    if (!m_flyingSail || count <= 1 || count == m_flyingSail->GetNumSections())
        return;
    // Worked in single precision, as the sections have always been spaced.
    const double step = 1.0f / (static_cast<float>(count) - 1.0f);
    std::vector<CSailSection*> sections;
    // For a count of 5 the step is 0.25, giving sections at 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < count; ++i)
        sections.push_back(m_flyingSail->CreateSectionAt(i * step));
    ReplaceFlyingSections(std::move(sections));
}
