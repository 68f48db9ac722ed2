// A spreader, stanchion or slide patch marked in the developed panels: where it meets
// its edge, with the kind's letter, and where its inner end lies.
#include "patches/CSpreaderDetailPatch.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/EdgeEnum.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>

namespace {

constexpr double kEdgeMarkSize = 5000.0;
constexpr double kCrossArm = 1000.0;
// Every detail line goes to the panels with this width: the panels choose their own.
constexpr double kLineWidth = -1.0;

const char* KindLetter(CSpreaderDetailPatch::DetailPatchObjectType kind)
{
    switch (kind) {
    case CSpreaderDetailPatch::Spreader:
        return "S";
    case CSpreaderDetailPatch::Stanchion:
        return "P";
    case CSpreaderDetailPatch::Slide:
        return "L";
    default:
        return "";
    }
}

} // namespace

void CSpreaderDetailPatch::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    // An edge other than foot, luff and leech places nothing to mark.
    if (pattern == nullptr || sail == nullptr || !ValidInput() ||
        (m_sailEdge != EdgeEnum::Foot && m_sailEdge != EdgeEnum::Luff && m_sailEdge != EdgeEnum::Leech))
        return;
    Point3i edgePoint, patchPoint;
    get_points_3d(*sail, edgePoint, patchPoint);
    CSailZone& root = pattern->GetRootZone();
    const char* text = KindLetter(m_kind);
    switch (m_sailEdge) {
    case EdgeEnum::Foot:
        root.DrawFootMark(edgePoint, kEdgeMarkSize, text);
        break;
    case EdgeEnum::Luff:
        root.DrawLuffMark(edgePoint, kEdgeMarkSize, text);
        break;
    default:
        root.DrawLeechMark(edgePoint, kEdgeMarkSize, text);
        break;
    }
    // A patch of no reach has no direction: its cross stays square rather than NaN.
    const Point3d direction = patchPoint == edgePoint ? Point3d(0.0, 0.0, 0.0) : (patchPoint - edgePoint).normal();
    root.DrawDetailCross(patchPoint, direction, Point2d(kCrossArm, kCrossArm));
    const GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr || !settings->GetPatchOutlineFull())
        return;
    int n = 0;
    std::unique_ptr<Point3i[]> line(sail->GetSurface(0.0).ComputeGeodesic(edgePoint, patchPoint, n, 1.0));
    if (line != nullptr && n > 0)
        root.DrawLineDetail(line.get(), n, kLineWidth, 0);
}
