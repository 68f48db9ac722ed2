// The sail surface's luff and leech lookups bounded by the sail's corners, the sail
// area inside its edges, the centre of effort, and single patch points and normals.
#include "geometry/curves/SailSurface.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/CubicBezierPatchLean.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include <memory>
#include <vector>

namespace {

// Surface elements of the centre of effort: two triangles a cell of the 21 x 21 grid.
constexpr double kCentroidStep = 0.05;

// The foot polygon of a split-clew sail: the foot followed by the lower leech
// without its first point (the foot's last). Empty when either is missing.
std::vector<Point3i> SplitClewFoot(CBasicSail* sail)
{
    std::vector<Point3i> polygon;
    int nf = 0;
    int nl = 0;
    std::unique_ptr<Point3i[]> foot(sail->GetFootPoints(nf));
    std::unique_ptr<Point3i[]> lower(sail->GetSplitClewLowerLeechPoints(nl));
    if (foot && nf > 0)
        polygon.assign(foot.get(), foot.get() + nf);
    if (lower && nl > 1)
        polygon.insert(polygon.end(), lower.get() + 1, lower.get() + nl);
    return polygon;
}

// A reefed sail sets only what lies above its displayed reef's line, or aft of a
// roller reef's line from the foot: the rest is dropped. An element centred on an end
// of the line stays.
void DropAboveReef(CBasicSail* sail, std::vector<CubicBezierPatchLean::CentroidPoint>& elements)
{
    const int index = sail->GetDisplayReefingPoint();
    std::vector<CSailReefPoint*>& reefs = sail->GetReefingPoints();
    if (index < 0 || index >= static_cast<int>(reefs.size()))
        return;
    CSailReefPoint* reef = reefs[static_cast<size_t>(index)];
    const bool roller = sail->GetUseRollerReefing();
    const Point3i P = roller ? reef->GetRollerFootPoint(sail, 0) : reef->GetLuffPoint(sail, 0);
    const Point3i Q = roller ? reef->GetRollerLeechPoint(sail, 0) : reef->GetLeechPoint3i(sail, 0);
    for (CubicBezierPatchLean::CentroidPoint& e : elements) {
        const Point3d& c = e.centroid;
        if ((c.x == P.x && c.z == P.z) || (c.x == Q.x && c.z == Q.z))
            continue;
        const double D = (c.z - P.z) * (Q.x - P.x) - (c.x - P.x) * (Q.z - P.z);
        if (roller ? D > 0 : D < 0)
            e.area = 0.0;
    }
}

} // namespace

// ---- Edge lookups ----------------------------------------------------------------------

SailSurface::SideHeights SailSurface::HoldSideHeights()
{
    const SideHeights previous = m_heldSides;
    m_heldSides = SideHeights();
    if (m_sail != nullptr)
        m_heldSides = {m_sail, m_sail->GetOrigin(MAST_MAX_BEND).z, m_sail->GetHeadSurface().z,
                       m_sail->GetClewSurface().z, m_sail->GetHeadAftSurface().z};
    return previous;
}

bool SailSurface::LocateSideAtZ(int first, int z, Point3i& point)
{
    // Without its sail the surface has no corners to stop at.
    if (m_sail != nullptr) {
        const bool held = m_heldSides.sail == m_sail;
        int low = 0;
        int high = 0;
        if (first == 0) {
            low = held ? m_heldSides.luffLow : m_sail->GetOrigin(MAST_MAX_BEND).z;
            high = held ? m_heldSides.luffHigh : m_sail->GetHeadSurface().z;
        } else {
            low = held ? m_heldSides.leechLow : m_sail->GetClewSurface().z;
            high = held ? m_heldSides.leechHigh : m_sail->GetHeadAftSurface().z;
        }
        if (z < low || z > high) {
            point = Point3i();
            return false;
        }
    }
    return CubicBezierSurface::LocateSideAtZ(first, z, point);
}

Point3i SailSurface::FindLeftAtZ(int z)
{
    Point3i point;
    LocateSideAtZ(0, z, point);
    return point;
}

Point3i SailSurface::FindRightAtZ(int z)
{
    Point3i point;
    LocateSideAtZ(1, z, point);
    return point;
}

Point3i SailSurface::FindBottomAtX(int x) { return CubicBezierSurface::FindBottomAtX(x); }

Point3i SailSurface::FindTopAtX(int x) { return CubicBezierSurface::FindTopAtX(x); }

// ---- Area and centre of effort ----------------------------------------------------------

double SailSurface::GetArea() { return CubicBezierSurface::GetArea(); }

double SailSurface::GetArea(CBasicSail* sail)
{
    m_sail = sail;
    if (Empty())
        return 0.0;
    double area = CubicBezierSurface::GetArea();
    if (sail == nullptr)
        return area;

    if (sail->HasHighSections()) {
        // Sections above the head carry the surface past it: only what lies below the
        // head curve is sail.
        int nh = 0;
        std::unique_ptr<Point3i[]> head(GetHeadCurvePoints(sail, nh));
        if (head && nh >= 2)
            area = GetAreaBelow(head.get(), nh);
    }

    double below = 0.0;
    if (sail->GetSplitClewEnabled()) {
        std::vector<Point3i> polygon = SplitClewFoot(sail);
        if (polygon.size() >= 2)
            below = GetAreaBelow(polygon.data(), static_cast<int>(polygon.size()));
    } else {
        int nf = 0;
        std::unique_ptr<Point3i[]> foot(GetFootCurvePoints(sail, nf));
        if (foot && nf >= 2)
            below = GetAreaBelow(foot.get(), nf);
    }
    return area - below;
}

Point3i SailSurface::ComputeCentreOfEffort(CBasicSail* sail)
{
    m_sail = sail;
    std::vector<CubicBezierPatchLean::CentroidPoint> elements;
    for (CubicBezierPatch* patch : m_patches)
        CubicBezierPatchLean(*patch).GetCentroidPoints(elements, kCentroidStep);
    if (elements.empty())
        return Point3i();

    if (sail != nullptr && sail->HasHighSections()) {
        int nh = 0;
        std::unique_ptr<Point3i[]> head(GetHeadCurvePoints(sail, nh));
        std::vector<Point2d> line = ToPoint2dXZ(head.get(), nh);
        if (line.size() >= 2)
            for (CubicBezierPatchLean::CentroidPoint& e : elements)
                if (GeomUtil::IsPointLeft(ToPoint2dXZ(e.centroid), line.data(),
                                          static_cast<int>(line.size()), 0.0) == 1)
                    e.area = 0.0;
    }

    if (sail != nullptr) {
        std::vector<Point3i> foot;
        if (sail->GetSplitClewEnabled()) {
            foot = SplitClewFoot(sail);
        } else if (sail->HasNegSections()) {
            int nf = 0;
            std::unique_ptr<Point3i[]> curve(GetFootCurvePoints(sail, nf));
            if (curve)
                foot.assign(curve.get(), curve.get() + nf);
        }
        std::vector<Point2d> line = ToPoint2dXZ(foot.data(), static_cast<int>(foot.size()));
        if (line.size() >= 2)
            for (CubicBezierPatchLean::CentroidPoint& e : elements)
                if (GeomUtil::IsPointLeft(ToPoint2dXZ(e.centroid), line.data(),
                                          static_cast<int>(line.size()), 0.0) == -1)
                    e.area = 0.0;
    }

    if (sail != nullptr)
        DropAboveReef(sail, elements);

    double total = 0.0;
    for (const CubicBezierPatchLean::CentroidPoint& e : elements)
        total += e.area;
    Point3i centre;
    if (!(total > 0.0))
        return centre;
    // Each addend rounded on its own, as the stored centres of effort were summed.
    for (const CubicBezierPatchLean::CentroidPoint& e : elements)
        centre = centre + e.centroid * (e.area / total);
    return centre;
}

// ---- Single patch points ----------------------------------------------------------------

Point3d SailSurface::GetSurfaceNormal(int patch, double u, double v)
{
    CubicBezierPatch* p = PatchAt(patch);
    return p == nullptr ? Point3d() : p->GetSurfaceNormal(u, v);
}

Point3d SailSurface::EvaluatePoint(int patch, double u, double v)
{
    CubicBezierPatch* p = PatchAt(patch);
    return p == nullptr ? Point3d() : Point3d(p->Evaluate_U(v)->Evaluate(u));
}
