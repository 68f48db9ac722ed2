// The foot of the sail (its crossings with a cutting plane, the foot split at the max
// curve, its angle and a genoa's boom direction), the crossings of the head and the
// luff, where battens and cover outlines end on the sail, and the sheet lead lines
// drawn with the sail (their points come from the shared sheet lead).
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/colourRef.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "render/LineList3D.h"
#include "rig/CRigData.h"
#include "sail/CSailSection.h"
#include "sail/detail/SheetLead.h"

#include <cmath>
#include <memory>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The degree factors that the stored angles were taken with.
constexpr double kRadiansPerDegree = 0.017453292519943278;
constexpr double kDegreesPerRadian = 57.29577951308238;

// The side view of a cut: the vertical plane through a and b.
Point2d SideView(const Point3i& p) { return Point2d(p.x, p.z); }

// Whether the foot segment a-b holds the split point p, as the foot walk has always
// tested it (the x test alone suffices in one direction, the z tests in the other).
// The strict tests miss a split point on a foot point itself, which would send the
// walk to the clew: a segment also holds its own end points.
bool SegmentHolds(const Point3i& a, const Point3i& b, const Point3i& p)
{
    return (a.x < p.x && p.x < b.x) || (b.x < p.x && p.x < a.x && a.z < p.z && p.z < b.z) ||
           (b.z < p.z && p.z < a.z) || p == a || p == b;
}

} // namespace

bool CBasicSail::GetFootIntersect(Point3i a, Point3i b, Point3i& out)
{
    if (!m_surface.Empty()) {
        int n = 0;
        std::unique_ptr<Point3i[]> foot(GetFootPoints(n));
        if (foot && n > 0 && GeomUtil::PolylinePlaneIntersect(foot.get(), n, SideView(a), SideView(b), out))
            return true;
    }
    // Without a crossing on the surface's foot the built foot section answers: its aft
    // half, then the same half as the surface has it. Only a sail never built falls back
    // to the straight foot.
    if (!m_surfaceSections.empty()) {
        CSailSection* foot = m_surfaceSections.front();
        if (foot == nullptr)
            return false;
        if (foot->GetBezierCurve(1)->SegmentIntersectPoint(a, b, out))
            return true;
        return foot->GetSurfaceCurve(1)->SegmentIntersectPoint(a, b, out);
    }
    // The straight foot ends at the tack and the clew: a line that meets its
    // continuation beyond either does not meet the foot.
    Point2d hit;
    if (GeomUtil::LineProjectedLineIntersect(SideView(GetOrigin(MAST_MAX_BEND)), SideView(GetClew()), SideView(a),
                                             SideView(b), hit) == 0)
        return false;
    out = Point3i(roundHalfUp(hit.x), 0, roundHalfUp(hit.y));
    return true;
}

bool CBasicSail::GetHeadIntersect(Point3i a, Point3i b, Point3i& out)
{
    if (m_surface.Empty())
        return false;
    int n = 0;
    std::unique_ptr<Point3i[]> head(HasHighSections() ? m_surface.GetHeadCurvePoints(this, n)
                                                      : m_surface.GetTopEdgePoints(this, n));
    return head && n > 0 && GeomUtil::PolylinePlaneIntersect(head.get(), n, SideView(a), SideView(b), out);
}

bool CBasicSail::GetLuffIntersect(Point3i a, Point3i b, Point3i& out)
{
    return GeomUtil::BezierCurvePlaneIntersect(&m_luffCurve->GetCurve(), a, b, out);
}

BezierCurve* CBasicSail::GetFootCurve(int part)
{
    int n = 0;
    m_surface.SetSail(this);
    std::unique_ptr<Point3i[]> pts(m_surface.ComputeSurfaceCurve(Point3i(0, 0, truncate(m_tackHeight)),
                                                                 GetClewSurface(), *m_footCurveData, n, 1.0, false));
    if (!pts || n < 2)
        return nullptr;
    BezierCurve cubic(pts.get(), n);
    const std::vector<Point3i> hits = m_maxCurve->IntersectXZ(cubic);
    // A max curve that misses the foot leaves nothing to split at.
    if (hits.empty())
        return nullptr;
    const Point3i P = hits.front();
    double along = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const Point3i& a = pts[i];
        const Point3i& b = pts[i + 1];
        if (SegmentHolds(a, b, P)) {
            along += (Point3d(P) - Point3d(a)).norm();
            break;
        }
        along += (Point3d(b) - Point3d(a)).norm();
    }
    BezierCurve left;
    BezierCurve right;
    cubic.Split(left, right, along / cubic.Length());
    return new BezierCurve(part != 0 ? &right : &left);
}

double CBasicSail::GetFootAngle()
{
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const int z0 = O.z + (m_splitClewEnabled ? m_splitClewBoomOffset : 0);
    if (m_geomDirty)
        rebuild_surface();
    const Point3i C = GetClewSurface();
    if (C.x == O.x)
        return 0.0;
    // The rise is truncated to whole model units before the slope is taken.
    const int rise = truncate((C.z - z0) + m_tackHeight);
    return std::atan(rise / static_cast<double>(C.x - O.x)) * 180 / modelunits::kPi;
}

double CBasicSail::GetBoomAngleHorz()
{
    if (m_sailType != Genoa)
        return m_sheetingAngle;
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const Point3i H = GetHead(true, MAST_MAX_BEND);
    if (m_geomDirty)
        rebuild_surface();
    const Point3i C = GetClewSurface().rotateAbout(O, H, m_sheetingAngle * kRadiansPerDegree);
    const Point3i D = C - O;
    double a = std::atan2(static_cast<double>(D.y), static_cast<double>(D.x));
    if (a < 0.0)
        a += modelunits::kTwoPi;
    return a * kDegreesPerRadian;
}

namespace {

void StartBlackLines(LineList3D& lines, LineList3D::Mode mode)
{
    lines.Begin(mode, 0);
    lines.Color(colourRef(0.0f, 0.0f, 0.0f));
}

} // namespace

void CBasicSail::GetSheetLeadGeom3D(LineList3D& lines)
{
    if (m_sailType == Genoa || m_sailType == Asym) {
        const sheetlead::Lead lead = sheetlead::GenoaLead(*this);
        StartBlackLines(lines, LineList3D::Lines);
        std::vector<Point3i> strip = lead.path;
        Point3i end;
        if (sheetlead::DeckEnd(lead.path, lead.clew, m_foot, end))
            strip.push_back(end);
        lines.InsertStrip(strip.data(), static_cast<int>(strip.size()));
    }
    if ((m_sailType == Spinnaker || m_sailType == Asym) && m_rig != nullptr) {
        Point3i a;
        Point3i b;
        const MyMatrix V = (GetSailAlignmentGL(true, a, b, true) * GetSetbackGL()).inverse();
        const sheetlead::SpinRig r = sheetlead::SpinnakerRig(*this, *m_rig);
        StartBlackLines(lines, LineList3D::Lines);
        if (r.sheet != Point3i()) {
            lines.Vertex3(GetClewSurface());
            lines.Vertex3(V * r.sheet);
        }
        lines.Vertex3(V * r.head);
        lines.Vertex3(V * r.mast);
        if (r.tack != r.pole) {
            lines.Vertex3(V * r.tack);
            lines.Vertex3(V * r.pole);
        }
    }
}
