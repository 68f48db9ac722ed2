// Where a spreader, stanchion or slide patch sits on its sail: the validity of its
// placement and its fit to a point of the sail.
#include "patches/CSpreaderDetailPatch.h"

#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "geometry/LeechCurve.h"
#include "geometry/LuffCurve.h"
#include "geometry/Point3d.h"
#include "geometry/SailSurface.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

// Half the reach of the plane that carries the target across to the luff and the
// leech: far enough to cross any sail.
constexpr double kLeechCrossReach = 1000000.0;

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
