// A retrieval patch marked in the developed panels, so the plots show where its
// layers go.
#include "patches/CRetrievalDetailPatch.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"

namespace {

constexpr double kMarkSize = 1000.0;
// The text stands below and forward of the mark, clear of its arms.
constexpr int kTextShift = 500;

} // namespace

void CRetrievalDetailPatch::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    Point3i centre;
    double angle = 0.0;
    if (pattern == nullptr || sail == nullptr || !FindCentre(*sail, centre, angle))
        return;
    CSailZone& root = pattern->GetRootZone();
    root.DrawDetailL(centre, kMarkSize);
    root.DrawDetailText(Point3i(centre.x - kTextShift, centre.y, centre.z - kTextShift), "D");
}
