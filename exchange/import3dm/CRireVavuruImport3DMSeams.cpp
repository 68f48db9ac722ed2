// The imported seams as the cross-cut seams of the sail's root zone.
#include "exchange/CRireVavuruImport3DM.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A seam's ends are matched when both lie within this (model units) in height.
constexpr double kSeamMatch = 1.0;
constexpr int kSeamTries = 20;
// Each try moves the fractions by this share of the height still missing.
constexpr double kSeamDamping = 0.8;

} // namespace

// Turns each imported seam into a pair of height fractions, one on the luff and one on the leech.
// The seam is first extended to both chords for a starting guess, then the fractions are corrected
// until the zone's own end points stand at the drawn heights. Seams are taken to run from luff to
// leech.
void CRireVavuruImport3DM::FitCrossCutPanelSeams(CBasicSail& sail)
{
    CSailCuttingPattern* pattern = sail.GetCuttingPattern();
    if (pattern == nullptr)
        return;
    CSailZone& root = pattern->GetRootZone();
    CSailZoneContents& zone = root.GetZoneData();
    zone.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    const Point3i tack = GetTackFinal(), headFwd = GetHeadFwdFinal();
    const Point3i clew = GetClewFinal(), headAft = GetHeadAftFinal();
    const double L = GetLuffChordLength();
    const double F = GetFootChordLength();
    for (const Polyline3DM& seam : m_seams) {
        // The luff chord length divides the correction steps below, so it must be above zero.
        if (seam.points.size() < 2 || !(L > 0.0))
            continue;
        const Point3i S0 = seam.points.front(), S1 = seam.points.back();
        const double dx = static_cast<double>(S1.x) - S0.x, dz = static_cast<double>(S1.z) - S0.z;
        const double len = std::hypot(dx, dz);
        // Ends that coincide in the side view give no direction to extend, even if they differ in
        // y.
        if (!(len > 0.0))
            continue;
        // The seam's side-view direction, stretched to the foot chord's length: a seam running
        // (300, 400) with F = 1000 has length 500 and gives D = (600, 800).
        const Point2d D(dx / len * F, dz / len * F);
        // A missing crossing counts with height 0.
        Point3i atLuff(0, 0, 0), atLeech(0, 0, 0);
        // From the seam's front end the line is carried forward, against D, to the straight luff
        // chord; from its back end it is carried aft, along D, to the leech chord.
        if (!GeomUtil::LinePlaneIntersect(tack, headFwd, Point2d(S0.x, S0.z), Point2d(S0.x - D.x, S0.z - D.y), atLuff))
            atLuff = Point3i(0, 0, 0);
        if (!GeomUtil::LinePlaneIntersect(clew, headAft, Point2d(S1.x, S1.z), Point2d(S1.x + D.x, S1.z + D.y),
                                          atLeech))
            atLeech = Point3i(0, 0, 0);
        double a = RelativeHeight(atLuff);
        const double leechSpan = static_cast<double>(headAft.z) - clew.z;
        // The leech fraction counts from the clew to the aft head corner, so RelativeHeight, which
        // counts from the tack to the forward head corner, does not fit here.
        double e = leechSpan == 0.0 ? 0.0 : (static_cast<double>(atLeech.z) - clew.z) / leechSpan;
        for (int attempt = 0; attempt < kSeamTries; ++attempt) {
            Point3i luffEnd, leechEnd;
            double alpha = 0.0;
            // The zone computes where a cut with these fractions really ends; the chords gave only
            // a straight-line guess. The angle it returns is not used.
            zone.get_crosscut_end_points(&root, Point2d(0.0, a), Point2d(0.0, e), luffEnd, leechEnd, alpha);
            const double missLuff = static_cast<double>(S0.z) - luffEnd.z;
            const double missLeech = static_cast<double>(S1.z) - leechEnd.z;
            if (std::fabs(missLuff) <= kSeamMatch && std::fabs(missLeech) <= kSeamMatch)
                break;
            // With L = 1000000 (10 m), an end 5000 units too low raises its fraction by 5000 /
            // 1000000 * 0.8 = 0.004. The leech step is divided by the luff chord as well. If the
            // tries run out, the last fractions go on to the test below.
            a += missLuff / L * kSeamDamping;
            e += missLeech / L * kSeamDamping;
        }
        // Only a cut with both ends strictly inside the edges is added. The zone takes percent:
        // 0.25 is passed as 25.
        if (a > 0.0 && a < 1.0 && e > 0.0 && e < 1.0)
            zone.AddCrossCut(100.0 * a, 100.0 * e);
    }
    // Orders the zone's whole list, cuts it held before included; cuts with equal left values keep
    // their order.
    std::stable_sort(zone.Cuts_begin(), zone.Cuts_end(),
                     [](const std::unique_ptr<CSailRadialCut>& x, const std::unique_ptr<CSailRadialCut>& y) {
                         return x->GetLeft() < y->GetLeft();
                     });
}
