// The zone tree's seams and zone edges turned into cuts of a sun cover, so that the
// cover is divided where the sail is.
#pragma once

class CSailZone;
class CUVCover;

class CUVCoverSeamGenerator {
public:
    // Inserts a cover cut along each zone's top edge (not the head zone's) and, unless
    // horizontalOnly, its left edge (the root gives neither), then along the seams of
    // every leaf (only of cross-cut leaves with horizontalOnly). Nothing for a null zone.
    static void GenerateCutsFromZone(CUVCover* cover, CSailZone* zone, bool horizontalOnly);
    // How many cuts the same call inserts; the cover is left without inserted cuts.
    static int GetCutsFromZoneCount(CUVCover* cover, CSailZone* zone, bool horizontalOnly);
};
