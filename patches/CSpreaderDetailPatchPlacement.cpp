// Where a spreader, stanchion or slide patch sits on its sail: the validity of its
// placement, its points on the sail and its fit to a point of the sail.
#include "patches/CSpreaderDetailPatch.h"

#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

// Half the reach of the plane that carries the target across to the luff and the
// leech: far enough to cross any sail.
constexpr double kLeechCrossReach = 1000000.0;
// The second point of the plane that carries a placed patch's edge point across the
// sail, along the edge turned a quarter about y.
constexpr double kCrossDirectionLength = 100000.0;
// A foot patch looks up the sail this far past its length for its inner point.
constexpr double kFootLineReach = 1.5;

} // namespace

bool CSpreaderDetailPatch::ValidInput() const
{
    return m_edgePosition > 0.0 && m_edgePosition < 1.0 && m_positionOffset + m_length > 0 && m_width > 0;
}

void CSpreaderDetailPatch::FitPatchToPoint(CBasicSail& sail, Point3i target)
{
    if (m_sailEdge != EdgeEnum::Leech && m_sailEdge != EdgeEnum::Luff)
        return;
    // Taken first: a sail whose geometry changed builds its edges with its surface.
    SailSurface& surface = sail.GetSurface(0.0);
    // The line across the sail from the patch's own edge, along which its length runs.
    Point3i from = target;
    Point3i to = target;
    if (m_sailEdge == EdgeEnum::Leech) {
        const Point3i clew = sail.GetClew();
        const Point3i headAft = sail.GetHeadAft();
        // A leech of no length has no direction to cross it by.
        if (headAft == clew)
            return;
        const Point3d u = (headAft - clew).normal();
        // The leech direction turned a quarter about y: across the sail toward the luff.
        const Point3d d = Point3d(-u.z, u.y, u.x) * kLeechCrossReach;
        GeomUtil::BezierCurvePlaneIntersect(&sail.GetLuffBCurve().GetCurve(), target, target + d, to);
        GeomUtil::BezierCurvePlaneIntersect(&sail.GetLeechBCurve().GetCurve(), target, target - d, from);
        double t = 0.0;
        GeomUtil::FindClosestPointOnLine(clew, headAft, from, t);
        SetEdgePosition(t);
    } else {
        const Point3i tack = sail.GetOrigin(MAST_MAX_BEND);
        const Point3i head = sail.GetHead(true, MAST_MAX_BEND);
        // A sail without height has no luff to place the patch along.
        if (head.z != tack.z)
            SetEdgePosition(static_cast<double>(target.z - tack.z) / (head.z - tack.z));
        from = sail.GetLuffAtZ(target.z, true);
        to = sail.GetLeechAtZ(from.z, true);
    }
    int n = 0;
    std::unique_ptr<Point3i[]> line(surface.GetSurfacePoints(from, to, n));
    double f = 0.0;
    if (line && n > 1 && GeomUtil::FindClosestPointOnPolyLineFraction(line.get(), n, target, f))
        SetPatchLength(modelunits::truncate(f * GeomUtil::SumLength(line.get(), n)));
}

void CSpreaderDetailPatch::get_points_3d(CBasicSail& sail, Point3i& luffSide, Point3i& leechSide, Point3i& foot,
                                         Point3i& patchPoint)
{
    const double t = m_edgePosition;
    const double s = static_cast<double>(m_positionOffset) + m_length;
    SailSurface& surface = sail.GetSurface(0.0);
    int n = 0;
    std::unique_ptr<Point3i[]> line;
    switch (m_sailEdge) {
    case EdgeEnum::Leech: {
        const Point3i clew = sail.GetClew();
        const Point3i headAft = sail.GetHeadAft();
        const Point3i along = headAft * t + clew * (1.0 - t);
        leechSide = sail.GetUsingSplitClewCustomLeech() && along.z < sail.GetClewSurface().z
                        ? sail.GetClewCornerCurvePointAtZ(along.z)
                        : sail.GetLeechBCurve().GetPointAtZ(along.z);
        const Point3d u = (headAft - clew).normal();
        const Point3d d = Point3d(-u.z, u.y, u.x) * kCrossDirectionLength;
        GeomUtil::BezierCurvePlaneIntersect(&sail.GetLuffBCurve().GetCurve(), leechSide, leechSide + d, luffSide);
        line.reset(surface.GetSurfacePoints(leechSide, luffSide, n));
        break;
    }
    case EdgeEnum::Luff:
        if (m_kind == Slide) {
            // A slide runs up the luff to the top of the mast's edge: the throat on a gaff.
            const Point3i tack = sail.GetOrigin(MAST_MAX_BEND);
            const Point3i top = sail.GetSailType() == CBasicSail::Gaff ? sail.GetThroat()
                                                                       : sail.GetHead(true, MAST_MAX_BEND);
            int m = 0;
            std::unique_ptr<Point3i[]> luff(sail.GetLuffPoints(tack.z, top.z, m));
            luffSide = GeomUtil::PointOnPolyLine(luff.get(), m, t * GeomUtil::SumLength(luff.get(), m));
            const Point3d u = (top - tack).normal();
            const Point3d d = Point3d(u.z, u.y, -u.x) * kCrossDirectionLength;
            GeomUtil::BezierCurvePlaneIntersect(&sail.GetLeechBCurve().GetCurve(), luffSide, luffSide + d, leechSide);
        } else {
            luffSide = sail.GetLuffAt(t, 0);
            leechSide = sail.GetLeechAtZ(luffSide.z, true);
        }
        line.reset(surface.GetSurfacePoints(luffSide, leechSide, n));
        break;
    case EdgeEnum::Foot: {
        foot = sail.GetFootAt(t);
        const Point3i up(foot.x, foot.y, modelunits::truncate(m_length * kFootLineReach + foot.z));
        line.reset(surface.GetSurfacePoints(foot, up, n));
        patchPoint = GeomUtil::PointOnPolyLine(line.get(), n, s);
        luffSide = sail.GetLuffAtZ(patchPoint.z, true);
        leechSide = sail.GetLeechAtZ(patchPoint.z, true);
        return;
    }
    default:
        return;
    }
    patchPoint = GeomUtil::PointOnPolyLine(line.get(), n, s);
}

void CSpreaderDetailPatch::get_points_3d(CBasicSail& sail, Point3i& edgePoint, Point3i& patchPoint)
{
    Point3i luffSide, leechSide, foot, inner;
    get_points_3d(sail, luffSide, leechSide, foot, inner);
    switch (m_sailEdge) {
    case EdgeEnum::Foot:
        edgePoint = foot;
        break;
    case EdgeEnum::Luff:
        edgePoint = luffSide;
        break;
    case EdgeEnum::Leech:
        edgePoint = leechSide;
        break;
    default:
        return;
    }
    patchPoint = inner;
}
