// The patch panel builder's services that other layouts borrow: the head line of a
// sail drawn from its top design section, and the in-place reversal of a point list.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <vector>

class CBasicSail;
class CLensFootPatch;
class CSailCuttingPattern;
class CSailPatch;
class panelWriter;

class CPanelBuilder {
public:
    // A new array (the caller's, delete[]) of count points along the head from the two
    // curves of the sail's top design section: the first count / 2 + 1 from the forward
    // curve at equal steps of 1 / (count / 2), the rest from the aft curve at the same
    // steps after their shared middle point. So only an odd count reaches the aft end;
    // count 2 gives the head's two ends and count 1 its forward end. Null for a count
    // below 1 or a sail without sections.
    static Point3i* GetHeadPoints(int count, CBasicSail* sail);
    // Reverses the points in place.
    static void reverse(Point3i* points, int count);
    static void reverse(Point2d* points, int count);
    static void reverse(Point3d* points, int count);

    // ---- The materials the sail's patch pieces use (CPanelBuilderMaterials.cpp), so that
    // ---- a caller can write one cutting file per material: every patch ply, the active
    // ---- lens foot patch, batten, reef, enabled slide, retrieval, spreader and stanchion
    // ---- patches and the window link groups. A value outside slots 0..9 is not counted.
    // Fills the ten counts; answers how many slots are used.
    static int GetNumPatchMaterials(CBasicSail& sail, int* counts);
    static int GetNumPatchMaterials(CBasicSail& sail);
    // The used slots in rising order with their counts, at most maxEntries pairs; the
    // entries past the pairs are left as they were.
    static void GetPatchUsedMaterials(CBasicSail& sail, int* materials, int* counts, int maxEntries);

    // ---- Every patch of the pattern's sail into one cutting file (CPanelBuilderWrite.cpp),
    // ---- right of the sail: each sail patch developed and written (the active ones 2
    // ---- units above the one before), the lens foot patch, the batten pockets numbered
    // ---- from the last batten's count down to 1, each reef's band and eyelet patches,
    // ---- the enabled luff slide patches, the pattern's window pieces of the material,
    // ---- the retrieval patches, then the spreader and stanchion patches twice: with
    // ---- the flip setting, and again the sail's width further right with it inverted.
    // ---- True when an active sail patch or lens foot patch was written; false,
    // ---- writing nothing, without a pattern or sail.
    static bool WritePatches(panelWriter& writer, std::vector<CSailPatch*>& patches, int materialFilter,
                             CSailCuttingPattern* pattern, CLensFootPatch* lensFoot);
};
