#include "sail/detail/SheetLead.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/curves/SailSurface.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

namespace sheetlead {

Lead GenoaLead(CBasicSail& sail)
{
    Lead lead;
    const Point3i clew = sail.GetClewSurface();
    double s = sail.GetSheetingPosition();
    lead.luff = sail.GetLuffSurface(s, s);
    lead.clew = clew;
    // A genoa reefed by tying down (not rolling) is sheeted to the reef's leech end,
    // its sheeting position taken up the reefed luff. An index past the reef list
    // shows no reef.
    const int k = sail.GetDisplayReefingPoint();
    std::vector<CSailReefPoint*>& reefs = sail.GetReefingPoints();
    if (sail.GetSailType() == CBasicSail::Genoa && k >= 0 && k < static_cast<int>(reefs.size()) &&
        !sail.GetUseRollerReefing()) {
        CSailReefPoint* reef = reefs[static_cast<size_t>(k)];
        lead.clew = reef->GetLeechPoint(&sail, 0);
        s = s + (1 - s) * (reef->GetLuffPos() / 100);
        lead.reefed = true;
    }
    // The luff point is where the luff curve meets the upright plane from the straight
    // luff at s to the clew; the surface's own luff point when it misses.
    Point3i S = sail.GetStraightLuffAt(s, 0);
    Point3i C0 = clew;
    S.y = 0;
    C0.y = 0;
    GeomUtil::BezierCurvePlaneIntersect(&sail.GetLuffBCurve().GetCurve(), S, C0, lead.luff);
    int n = 0;
    lead.path = newarray::Take(sail.GetSurface(0.0).GetSurfacePoints(lead.luff, lead.clew, n), n);
    return lead;
}

bool DeckEnd(const std::vector<Point3i>& path, const Point3i& clew, int designFoot, Point3i& end)
{
    const size_t n = path.size();
    if (n < 2)
        return false;
    const Point3d step = Point3d(path[n - 1]) - Point3d(path[n - 2]);
    if (!(step.norm() > 0.0))
        return false;
    const Point3d u = step.normal();
    // A lead that runs level while the clew stands above the deck never reaches it: it
    // is drawn on by a quarter of the foot, as from a clew on the deck.
    const double t = clew.z != 0 && u.z != 0.0 ? -clew.z / u.z : static_cast<double>(designFoot / 4);
    end = clew + u * t;
    return true;
}

SpinRig SpinnakerRig(CBasicSail& sail, CRigData& rig)
{
    SpinRig r;
    const int m = sail.GetRigMount();
    r.sheet = rig.GetSpinSheetPoint();
    r.mast = rig.GetSpinMastPoint(m);
    rig.GetRotationBackwardsLocation(r.mast);
    r.pole = rig.GetSpinPoleEndPoint(m, false);
    const Point3d toMast(r.mast - r.pole);
    const Point3d u = toMast.norm() > 0.0 ? toMast.normal() : Point3d();
    const double h = sail.GetTackHeight();
    r.head = r.pole + u * (sail.GetHead(false, MAST_MAX_BEND).norm() + h);
    r.tack = r.pole + u * h;
    return r;
}

} // namespace sheetlead
