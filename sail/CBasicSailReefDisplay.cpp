// A sail shown reefed in 3D: the part below the displayed reef cut away by OpenGL clip
// plane 0 and the rest turned and lowered until the reef's luff point (the roller luff
// point when the sail is rolled) stands where the tack was, and the same move as a
// matrix for the callers that place points themselves.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/curves/SailSurface.h"
#include "platform/HostMessages.h"
#include "rig/CRigData.h"
#include "sail/details/CSailReefPoint.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using modelunits::kPi;
using modelunits::truncate;

namespace {

// The degree factor the reef angles have always been given with.
constexpr double kDegreesPerRadian = 57.29577951308238;
// A straight reef line gives no third point of its own: the plane takes the midpoint
// moved this far across the sail (model units, 10 cm).
constexpr int kAcrossStep = 10000;
// A genoa tied down at a reef is cut this far below its tack (model units, 1 cm), so
// that the foot of what stays is not clipped with the rest.
constexpr double kGenoaCutDrop = 1000.0;

const Point3d kAxisY(0.0, 1.0, 0.0);

// Errors of the clip-plane calls are read and dropped: an implementation without user
// clip planes still draws the sail, only uncut.
void DropGLError() { gluErrorString(glGetError()); }

// Clip plane 0 through p with normal n, switched on: OpenGL keeps the side n points to.
void ClipThrough(const Point3d& n, const Point3d& p, bool checked)
{
    const double plane[4] = {n.x, n.y, n.z, -n.dot(p)};
    glClipPlane(GL_CLIP_PLANE0, plane);
    if (checked)
        DropGLError();
    glEnable(GL_CLIP_PLANE0);
    if (checked)
        DropGLError();
}

// The sail turned by degrees about the axis through pivot and moved on by shift; the
// last call acts on the points first.
void TurnAndMoveGL(const Point3i& shift, const Point3i& pivot, double degrees, const Point3d& axis)
{
    glTranslated(shift.x, shift.y, shift.z);
    glTranslated(pivot.x, pivot.y, pivot.z);
    glRotated(degrees, axis.x, axis.y, axis.z);
    glTranslated(-pivot.x, -pivot.y, -pivot.z);
}

MyMatrix TurnAndMove(const Point3i& shift, const Point3i& pivot, double radians)
{
    return MyMatrix::BuildTranslation(Point3d(shift)) * MyMatrix::BuildTranslation(Point3d(pivot)) *
           MyMatrix::BuildRotation(kAxisY, radians) * MyMatrix::BuildTranslation(-Point3d(pivot));
}

Point3d Unit(const Point3d& v)
{
    const double n = v.norm();
    return n > 0.0 ? v * (1.0 / n) : v;
}

// The normal of the plane through a, b and c, formed in doubles: the integer cross
// product of sail-sized vectors would overflow.
Point3d PlaneNormal(const Point3i& a, const Point3i& b, const Point3i& c)
{
    return (Point3d(a) - Point3d(c)).cross_prod(Point3d(b) - Point3d(c));
}

// The midpoint of a reef line, rounded half up.
Point3i Midpoint(const Point3i& a, const Point3i& b) { return (a + b) / 2.0; }

Point3i Across(const Point3i& mid) { return Point3i(mid.x, mid.y + kAcrossStep, mid.z); }

// The third point of a slab reef's cutting plane: the geodesic's point farthest below
// or above the reef line's midpoint, whichever lies farther; a geodesic that runs
// straight gives the midpoint moved across the sail.
Point3i SlabThirdPoint(const std::vector<Point3i>& geodesic, const Point3i& L, const Point3i& E)
{
    const Point3i mid = Midpoint(L, E);
    Point3i lowest = mid;
    Point3i highest = mid;
    for (const Point3i& p : geodesic) {
        if (p.z < lowest.z)
            lowest = p;
        if (p.z > highest.z)
            highest = p;
    }
    const Point3i T = std::abs(static_cast<long long>(highest.z) - mid.z) > std::abs(static_cast<long long>(lowest.z) - mid.z)
                          ? highest
                          : lowest;
    return T == mid || T == L || T == E ? Across(mid) : T;
}

} // namespace

void CBasicSail::SetDisplayReefingPoint(int index)
{
    m_displayReefingPoint = index;
    m_measure.SetCentreOfEffortDirty();
    platform::PostToMainWindow(WM_DESIGN_CHANGED, 0, reinterpret_cast<LPARAM>(this));
    m_viewDirty = true;
}

CSailReefPoint* CBasicSail::DisplayedReef()
{
    const int k = m_displayReefingPoint;
    if (m_rig == nullptr || k < 0 || k >= static_cast<int>(m_reefPoints.size()))
        return nullptr;
    return m_reefPoints[static_cast<size_t>(k)];
}

Point3i CBasicSail::ReefLuffCrossing(const Point3i& k, const Point3i& c)
{
    Point3i X = k;
    GeomUtil::BezierCurvePlaneIntersect(&m_luffCurve->GetCurve(), k, c, X);
    return X;
}

double CBasicSail::GetReefingRotationAngle()
{
    CSailReefPoint* R = DisplayedReef();
    if (R == nullptr || m_sailType == Spinnaker || m_sailType == Asym || (m_sailType == Genoa && m_useRollerReefing))
        return 0.0;
    const ActiveMast active = m_rig->GetActiveMast();
    const int m = m_rigMount;
    const int tackHeight = truncate(m_tackHeight);
    const Point3i O = GetOrigin(active);
    const Point3i H = m_sailType == Gaff || m_sailType == Dhow ? GetThroat(active) : GetHead(true, active);
    const auto hoist = [&](int luff) {
        Point3i p = m_rig->GetMainHoistPosition(m, luff, tackHeight, active);
        p.z += m_rig->GetMastBase(m);
        return p;
    };
    Point3i v;
    Point3i w;
    if (m_sailType == Genoa) {
        v = H - R->GetLuffPoint(this, 0);
        w = m_rig->GetForestayHoistPoint(m, m_luff - R->GetLuffPosAbs(this), tackHeight, active) - O;
    } else if (m_useRollerReefing) {
        const Point3i P = R->GetRollerFootPoint(this, 0);
        const Point3i Q = R->GetRollerLeechPoint(this, 0);
        v = Q - P;
        w = hoist(truncate(v.norm())) - O;
    } else {
        const int reefed = R->GetLuffPosAbs(this);
        v = H - hoist(reefed);
        w = hoist(m_luff - reefed) - O;
    }
    return -v.angle_betweenXZ(w) * kDegreesPerRadian;
}

void CBasicSail::ApplyReefingClipping()
{
    glPushMatrix();
    CSailReefPoint* R = DisplayedReef();
    if (R == nullptr)
        return;
    if (m_sailType == Genoa) {
        ApplyGenoaReefingClipping();
        return;
    }
    const double theta = GetReefingRotationAngle();
    const double radians = theta * kPi / 180.0;
    const Point3i o = GetOrigin(MAST_MAX_BEND);
    const Point3i c = GetClewSurface();
    if (m_useRollerReefing) {
        const Point3i P = R->GetRollerFootPoint(this, 0);
        const Point3i Q = R->GetRollerLeechPoint(this, 0);
        const Point3i Ql = R->GetRollerLuffPoint(this);
        const Point3i X = ReefLuffCrossing(GeomUtil::FindClosestPointOnLine(P, Q, c), c);
        ClipThrough(Unit(Point3d(c - X)).rotateY(radians), Point3d(o), true);
        TurnAndMoveGL(Ql - P, P, theta, kAxisY);
        return;
    }
    const Point3i L = R->GetLuffPoint(this, 0);
    const Point3i E = R->GetLeechPoint(this, 0);
    int n = 0;
    const std::vector<Point3i> geodesic = newarray::Take(GetSurface(0.0).ComputeGeodesic(L, E, n, 1.0), n);
    const Point3i T = SlabThirdPoint(geodesic, L, E);
    ClipThrough(Unit(PlaneNormal(L, E, T).rotateY(radians)), Point3d(o), true);
    TurnAndMoveGL(o - L, L, theta, kAxisY);
    DropGLError();
}

void CBasicSail::ApplyGenoaReefingClipping()
{
    CSailReefPoint* R = DisplayedReef();
    if (R == nullptr)
        return;
    const Point3i o = GetOrigin(MAST_MAX_BEND);
    if (m_useRollerReefing) {
        const Point3i c = GetClewSurface();
        const Point3i P = R->GetRollerFootPoint(this, 0);
        const Point3i Q = R->GetRollerLeechPoint(this, 0);
        const Point3i Ql = R->GetRollerLuffPoint(this);
        const Point3i G0 = GetHead(false, MAST_MAX_BEND);
        const Point3i X = ReefLuffCrossing(GeomUtil::FindClosestPointOnLine(o, G0, c), c);
        ClipThrough(Unit(Point3d(c - X)), Point3d(o), true);
        // The rolled genoa turns about x from its head direction onto the rolled leech
        // (the y and z parts only).
        const Point3d g(G0 - o);
        const Point3d q(Q - P);
        const double phi = std::atan2(g.z * q.y - g.y * q.z, g.y * q.y + g.z * q.z) * kDegreesPerRadian;
        TurnAndMoveGL(Ql - P, P, phi, Point3d(1.0, 0.0, 0.0));
        return;
    }
    const Point3i L = R->GetLuffPoint(this, 0);
    const Point3i E = R->GetLeechPoint3i(this, 0);
    const double theta = GetReefingRotationAngle();
    const Point3i d = E - L;
    const Point3d n = Unit(Point3d(-d.z, 0.0, d.x).rotateY(theta * kPi / 180.0));
    ClipThrough(n, Point3d(o.x, o.y, o.z - kGenoaCutDrop), false);
    TurnAndMoveGL(o - L, L, theta, kAxisY);
}

void CBasicSail::RemoveReefingClipping()
{
    glDisable(GL_CLIP_PLANE0);
    glPopMatrix();
}

MyMatrix CBasicSail::GetReefClipping(Point3d& normal, Point3d& point)
{
    CSailReefPoint* R = DisplayedReef();
    if (R == nullptr)
        return MyMatrix::BuildIdentity();
    const double radians = GetReefingRotationAngle() * kPi / 180.0;
    if (m_useRollerReefing) {
        const Point3i c = GetClewSurface();
        const Point3i F = R->GetRollerFootPoint(this, 0);
        const Point3i Q = R->GetRollerLeechPoint(this, 0);
        const Point3i Ql = R->GetRollerLuffPoint(this);
        const Point3i X = ReefLuffCrossing(GeomUtil::FindClosestPointOnLine(F, Q, c), c);
        normal = Unit(Point3d(c - X)).rotateY(radians);
        point = Point3d(F);
        return MyMatrix::BuildIdentity() * TurnAndMove(Ql - F, F, radians);
    }
    const Point3i L = R->GetLuffPoint(this, 0);
    const Point3i E = R->GetLeechPoint3i(this, 0);
    normal = Unit(PlaneNormal(L, E, Across(Midpoint(L, E))).rotateY(radians));
    point = Point3d(L);
    return MyMatrix::BuildIdentity() * TurnAndMove(GetOrigin(MAST_MAX_BEND) - L, L, radians);
}
