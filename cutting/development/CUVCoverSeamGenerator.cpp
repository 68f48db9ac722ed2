// Sun cover cuts from the zone tree: a cut wherever a zone edge or a seam crosses the
// cover's strip.
#include "cutting/development/CUVCoverSeamGenerator.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "patches/CUVCover.h"

#include <memory>

void CUVCoverSeamGenerator::GenerateCutsFromZone(CUVCover* cover, CSailZone* zone, bool horizontalOnly)
{
    if (cover == nullptr || zone == nullptr)
        return;
    CSailZoneContents& contents = zone->GetZoneData();
    contents.SetPanelBorders(zone);
    if (!zone->IsRoot()) {
        // The zone's edges are its own arrays.
        int n = 0;
        if (!zone->IsHead()) {
            Point3i* top = zone->GetTopEdge(n);
            cover->InsertCutBasedOnIntersection(top, n);
        }
        if (!horizontalOnly) {
            Point3i* left = zone->GetLeftEdge(n);
            cover->InsertCutBasedOnIntersection(left, n);
        }
    }
    if (zone->GetZoneCount() > 0) {
        for (int i = 0; i < zone->GetZoneCount(); ++i)
            GenerateCutsFromZone(cover, zone->GetSubZone(i), horizontalOnly);
        return;
    }
    if (horizontalOnly && contents.GetStyle() != PanelEnums::ZONE_CROSS_CUT)
        return;
    for (int i = 0; i < contents.GetNumCuts(); ++i) {
        int n = 0;
        // The seam's line on the sail as the 3D view lays it.
        std::unique_ptr<Point3i[]> seam(contents.GetCutPoints3dForMesh(zone, i, n, -1.0));
        cover->InsertCutBasedOnIntersection(seam.get(), n);
    }
}

int CUVCoverSeamGenerator::GetCutsFromZoneCount(CUVCover* cover, CSailZone* zone, bool horizontalOnly)
{
    if (cover == nullptr)
        return 0;
    cover->GetCuts().clear();
    GenerateCutsFromZone(cover, zone, horizontalOnly);
    const int count = static_cast<int>(cover->GetCuts().size());
    cover->GetCuts().clear();
    return count;
}
